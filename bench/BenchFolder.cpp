#include "BenchFolder.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace murvel {

BenchFolder::BenchFolder() {
    const char* base = std::getenv("MURVEL_BENCH_DIR");
    const std::filesystem::path parent =
        base != nullptr ? std::filesystem::path(base) : std::filesystem::temp_directory_path();
    std::string pattern = (parent / "murvel-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    Path_ = pattern;
}

BenchFolder::~BenchFolder() {
    std::error_code error;
    std::filesystem::remove_all(Path_, error);
}

void BenchFolder::Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path_ / name, std::ios::binary) << bytes;
}

} // namespace murvel
