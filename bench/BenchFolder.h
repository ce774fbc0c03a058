#pragma once

#include <filesystem>
#include <string>

namespace murvel {

/**
 * A fresh folder for the files of one benchmark, removed afterwards. MURVEL_BENCH_DIR chooses
 * where (the file system matters for the flushes); the system's temporary folder otherwise.
 */
class BenchFolder {
public:
    BenchFolder();
    ~BenchFolder();
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const std::filesystem::path& Path() const { return Path_; }
    /** Writes a file of the folder, bytes as they stand. */
    void Write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path Path_;
};

} // namespace murvel
