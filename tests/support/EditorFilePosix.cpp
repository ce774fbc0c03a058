#include "EditorFile.h"

#include <fcntl.h>
#include <unistd.h>

namespace murvel::test {

EditorFile::EditorFile(const std::filesystem::path& path) {
    Handle_ = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
}

bool EditorFile::Write(std::string_view bytes) {
    return Handle_ != -1 && ::write(static_cast<int>(Handle_), bytes.data(), bytes.size()) ==
                                static_cast<ssize_t>(bytes.size());
}

void EditorFile::Close() {
    if (Handle_ != -1) {
        ::close(static_cast<int>(Handle_));
        Handle_ = -1;
    }
}

} // namespace murvel::test
