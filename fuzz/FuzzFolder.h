#pragma once

#include "files/WorkFolder.h"

#include <filesystem>
#include <string_view>

namespace murvel {

/**
 * A folder of this fuzzing process's own, in memory where the system offers it, so that the
 * files written on every input cost no disk. Removed when the process ends normally.
 */
class FuzzFolder final {
public:
    /** The folder, created on first use; aborts when it cannot be created. */
    static const std::filesystem::path& Path();
    /** The folder as the program opens it, once for the whole run. */
    static const WorkFolder& Folder();
    /** Replaces name in the folder by bytes (plain write, no atomic replace); aborts on failure. */
    static void Write(std::string_view name, std::string_view bytes);

private:
    FuzzFolder();
    ~FuzzFolder();
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    std::filesystem::path Path_;
};

} // namespace murvel
