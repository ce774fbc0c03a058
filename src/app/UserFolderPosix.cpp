#include "app/UserFolder.h"

#include <system_error>

namespace murvel {

namespace {

bool Absolute(const char* value) {
    return value != nullptr && value[0] == '/';
}

} // namespace

std::filesystem::path UserFolderPath(const EnvironmentLookup& env, std::string& problem) {
    // The XDG base directory rules ignore a relative XDG_DATA_HOME.
    if (const char* data = env("XDG_DATA_HOME"); Absolute(data)) {
        return std::filesystem::path(data) / "murvel";
    }
    if (const char* home = env("HOME"); Absolute(home)) {
        return std::filesystem::path(home) / ".local" / "share" / "murvel";
    }
    problem = "neither XDG_DATA_HOME nor HOME names an absolute folder";
    return {};
}

bool MakeUserFolder(const std::filesystem::path& folder, std::string& problem) {
    std::error_code ec;
    const bool existed = std::filesystem::exists(folder, ec);
    if (!existed && std::filesystem::create_directories(folder, ec)) {
        // The queue and the log are the user's own: the folder is private, as the base
        // directory rules ask of the folders they make.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, ec);
    }
    if (ec) {
        problem = ec.message();
        return false;
    }
    if (!std::filesystem::is_directory(folder, ec)) {
        problem = ec ? ec.message() : "not a folder";
        return false;
    }
    return true;
}

} // namespace murvel
