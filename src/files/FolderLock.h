#pragma once

#include "files/WorkFolder.h"

namespace murvel {

/** Holds a folder's lock for a scope; Result() says whether it was had. */
class FolderLock final {
public:
    explicit FolderLock(const WorkFolder& folder) : Folder_(folder), Result_(folder.Lock()) {}
    ~FolderLock() {
        if (Result_)
            Folder_.Unlock();
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    const FileResult& Result() const { return Result_; }

private:
    const WorkFolder& Folder_;
    FileResult Result_;
};

} // namespace murvel
