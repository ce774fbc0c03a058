#include "ScratchDir.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <vector>

#include <stdlib.h>

namespace murvel {

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
    const std::string pattern = (fs::temp_directory_path() / "murvel-test-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    Path_ = name.data();
}

ScratchDir::~ScratchDir() {
    // A test may leave files or folders without write permission behind.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(Path_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(Path_, ec);
}

void ScratchDir::Write(std::string_view name, std::string_view bytes) const {
    const fs::path path = Path_ / name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const bool ok =
        file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file == nullptr || std::fclose(file) != 0 || !ok) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
}

std::optional<std::string> ScratchDir::Read(std::string_view name) const {
    std::FILE* file = std::fopen((Path_ / name).c_str(), "rb");
    if (file == nullptr) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.append(buffer, n);
    }
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    if (!ok) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace murvel
