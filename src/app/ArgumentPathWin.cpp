#include "app/ArgumentPath.h"

#include <windows.h>

namespace murvel {

std::filesystem::path PathFromArgument(const std::string& bytes) {
    // The arguments come in the ANSI code page; a narrow path would be read as UTF-8.
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0) {
        MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, wide.data(), length);
    }
    return std::filesystem::path(wide);
}

} // namespace murvel
