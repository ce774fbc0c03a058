#include "files/PosixFileText.h"

#include <string>
#include <system_error>

namespace murvel {

FileError SystemError(FileAction action, std::string_view name, int code) {
    return FileError{action, std::string(name), FileFault::System, code,
                     std::generic_category().message(code)};
}

} // namespace murvel
