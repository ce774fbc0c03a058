#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace murvel::test {

namespace fs = std::filesystem;

/** A fresh empty folder of its own for one test, removed with everything in it afterwards. */
class TestFolder final {
public:
    TestFolder() {
        std::random_device random;
        const fs::path base = fs::temp_directory_path();
        for (int attempt = 0; attempt < 100; ++attempt) {
            const fs::path candidate = base / ("murvel-test-" + std::to_string(random()));
            std::error_code ec;
            if (fs::create_directory(candidate, ec)) {
                Path_ = candidate;
                return;
            }
        }
        std::fprintf(stderr, "cannot create a test folder in %s\n", base.string().c_str());
        std::abort();
    }
    ~TestFolder() {
        std::error_code ec;
        // Folders a test made read-only must become writable again to be removed.
        for (auto it = fs::recursive_directory_iterator(Path_, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(Path_, ec);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const fs::path& Path() const { return Path_; }
    fs::path operator/(std::string_view name) const { return Path_ / name; }

    /** Writes name in the folder with plain stdio; aborts the test program on failure. */
    void Write(std::string_view name, std::string_view bytes) const {
        const fs::path path = Path_ / name;
        std::FILE* file = std::fopen(path.string().c_str(), "wb");
        const bool ok =
            file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        if (file == nullptr || std::fclose(file) != 0 || !ok) {
            std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
            std::abort();
        }
    }
    /** The bytes of name in the folder, nothing when it cannot be read. */
    std::optional<std::string> Read(std::string_view name) const {
        std::ifstream in(Path_ / name, std::ios::binary);
        if (!in) {
            return std::nullopt;
        }
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) {
            return std::nullopt;
        }
        return bytes;
    }

private:
    fs::path Path_;
};

} // namespace murvel::test
