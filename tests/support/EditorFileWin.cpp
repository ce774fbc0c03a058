#include "EditorFile.h"

#include <windows.h>

namespace murvel::test {

EditorFile::EditorFile(const std::filesystem::path& path) {
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        Handle_ = reinterpret_cast<std::intptr_t>(handle);
    }
}

bool EditorFile::Write(std::string_view bytes) {
    DWORD written = 0;
    return Handle_ != -1 &&
           WriteFile(reinterpret_cast<HANDLE>(Handle_), bytes.data(),
                     static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

void EditorFile::Close() {
    if (Handle_ != -1) {
        CloseHandle(reinterpret_cast<HANDLE>(Handle_));
        Handle_ = -1;
    }
}

} // namespace murvel::test
