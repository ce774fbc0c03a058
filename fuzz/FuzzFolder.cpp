#include "FuzzFolder.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#include <unistd.h>

namespace murvel {

namespace fs = std::filesystem;

FuzzFolder::FuzzFolder() {
    std::error_code ec;
    const fs::path base =
        fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    Path_ = base / ("murvel-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(Path_, ec);
    if (!fs::create_directories(Path_, ec)) {
        std::fprintf(stderr, "cannot create %s: %s\n", Path_.c_str(), ec.message().c_str());
        std::abort();
    }
}

FuzzFolder::~FuzzFolder() {
    std::error_code ec;
    fs::remove_all(Path_, ec);
}

const fs::path& FuzzFolder::Path() {
    static const FuzzFolder folder;
    return folder.Path_;
}

const WorkFolder& FuzzFolder::Folder() {
    static const WorkFolder folder(Path());
    if (!folder.OpenResult()) {
        std::fprintf(stderr, "cannot open %s\n", Path().c_str());
        std::abort();
    }
    return folder;
}

void FuzzFolder::Write(std::string_view name, std::string_view bytes) {
    const fs::path path = Path() / name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
        std::fclose(file) != 0) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
}

} // namespace murvel
