#pragma once

#include <filesystem>
#include <string>

namespace murvel {

/**
 * A small tmpfs mounted on a folder for one test: a disk that can be filled or made read-only.
 * Needs root; unmounted when the object goes.
 */
class TmpfsMount final {
public:
    /** Mounts a tmpfs of sizeBytes on folder (created when missing); check Mounted(). */
    TmpfsMount(std::filesystem::path folder, std::size_t sizeBytes);
    ~TmpfsMount();
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    /** Whether the mount took place; Error() says why not. */
    bool Mounted() const { return Mounted_; }
    const std::string& Error() const { return Error_; }
    /** Remounts the file system read-only; false (and Error()) on failure. */
    bool MakeReadOnly();

private:
    std::filesystem::path Folder_;
    bool Mounted_ = false;
    std::string Error_;
};

} // namespace murvel
