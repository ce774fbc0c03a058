// Stands for the program the system opens a file with: appends the file it was given to the
// record file, one line each. Usage: OpenRecorder RECORD FILE
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    std::FILE* record = std::fopen(argv[1], "ab");
    if (record == nullptr) {
        return 1;
    }
    std::fprintf(record, "%s\n", argv[2]);
    return std::fclose(record) == 0 ? 0 : 1;
}
