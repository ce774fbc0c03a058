#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace murvel::test {

/**
 * A file emptied in place and held open to be written later, as an editor may hold it. On
 * Windows it is shared for reading, writing and deleting, as such an editor must share it for
 * the file to be replaced meanwhile.
 */
class EditorFile final {
public:
    /** Opens path, which must exist, and empties it; Opened() says whether it could. */
    explicit EditorFile(const std::filesystem::path& path);
    ~EditorFile() { Close(); }
    EditorFile(const EditorFile&) = delete;
    EditorFile& operator=(const EditorFile&) = delete;

    bool Opened() const { return Handle_ != -1; }
    /** Writes bytes at the end of what was written; false when they could not all be. */
    bool Write(std::string_view bytes);
    void Close();

private:
    std::intptr_t Handle_ = -1; // a descriptor on POSIX, a HANDLE on Windows
};

} // namespace murvel::test
