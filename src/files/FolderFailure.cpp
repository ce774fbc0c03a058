#include "files/FolderFailure.h"

#include <string>

namespace murvel {

FileResult FolderFailure(const WorkFolder& folder, FileAction action, std::string_view name) {
    if (!folder.OpenResult()) {
        FileError error = folder.OpenResult().Error();
        error.Action = action;
        error.File = std::string(name);
        return error;
    }
    if (folder.Gone()) {
        return FileError{action, std::string(name), FileFault::FolderGone, 0, {}};
    }
    return {};
}

} // namespace murvel
