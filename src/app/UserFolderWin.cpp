#include "app/UserFolder.h"

#include "app/ArgumentPath.h"

#include <system_error>

namespace murvel {

std::filesystem::path UserFolderPath(const EnvironmentLookup& env, std::string& problem) {
    if (const char* data = env("APPDATA"); data != nullptr && data[0] != '\0') {
        return PathFromArgument(data) / "Murvel";
    }
    problem = "APPDATA is not set";
    return {};
}

bool MakeUserFolder(const std::filesystem::path& folder, std::string& problem) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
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
