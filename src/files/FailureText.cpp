#include "files/FailureText.h"

#include "files/SystemErrorText.h"
#include "text/UiTexts.h"

#include <string_view>

namespace murvel {

namespace {

std::string_view ActionText(FileAction action) {
    switch (action) {
    case FileAction::Read:
        return FAIL_READ;
    case FileAction::Write:
        return FAIL_WRITE;
    case FileAction::Append:
        return FAIL_APPEND;
    case FileAction::Lock:
        return FAIL_LOCK;
    }
    return {};
}

const char* ActionWord(FileAction action) {
    switch (action) {
    case FileAction::Read:
        return "cannot read";
    case FileAction::Write:
        return "cannot write";
    case FileAction::Append:
        return "cannot append to";
    case FileAction::Lock:
        return "cannot lock the folder for";
    }
    return "";
}

// text without the full stops and blanks a sentence of the system ends with.
std::string_view Trimmed(std::string_view text) {
    for (;;) {
        if (!text.empty() && (text.back() == ' ' || text.back() == '.' || text.back() == '\r' ||
                              text.back() == '\n')) {
            text.remove_suffix(1);
        } else if (text.size() >= 3 && text.substr(text.size() - 3) == "。") {
            text.remove_suffix(3);
        } else {
            return text;
        }
    }
}

bool SameWords(std::string_view own, std::string_view reason) {
    return Trimmed(own) == Trimmed(reason);
}

std::string FaultText(const FileError& error) {
    switch (error.Fault) {
    case FileFault::System:
        break;
    case FileFault::NotRegular:
        return std::string(FAULT_NOT_REGULAR);
    case FileFault::TooLarge:
        return std::string(FAULT_TOO_LARGE);
    case FileFault::Utf16:
        return std::string(FAULT_UTF16);
    case FileFault::FolderGone:
        return std::string(FAULT_FOLDER_GONE);
    case FileFault::LockBusy:
        return std::string(FAULT_LOCK_BUSY);
    }
    const char* own = SystemErrorText(error.Code);
    if (own == nullptr) {
        return error.Reason;
    }
    // A system that speaks Japanese says the same as the table: said once, not twice.
    if (error.Reason.empty() || SameWords(own, error.Reason)) {
        return own;
    }
    return std::string(own) + " (" + error.Reason + ")";
}

std::string FaultWords(const FileError& error) {
    switch (error.Fault) {
    case FileFault::System:
        return error.Reason;
    case FileFault::NotRegular:
        return "not a regular file";
    case FileFault::TooLarge:
        return "larger than 64 MiB";
    case FileFault::Utf16:
        return "a UTF-16 file";
    case FileFault::FolderGone:
        return "the working folder was deleted";
    case FileFault::LockBusy:
        return "another instance holds the lock";
    }
    return {};
}

} // namespace

std::string FailureText(const FileError& error) {
    const std::string file = error.File.empty() ? std::string(WORK_FOLDER) : error.File;
    return Filled(ActionText(error.Action), {file}) + ": " + FaultText(error);
}

std::string FailureLine(const FileError& error, const std::filesystem::path& folder) {
    const std::filesystem::path path = error.File.empty() ? folder : folder / error.File;
    return "murvel: " + std::string(ActionWord(error.Action)) + " " + path.u8string() + ": " +
           FaultWords(error);
}

std::string RecoveryText(const std::string& file, const std::string& leftover) {
    return Filled(RECOVERED_FROM, {file, leftover});
}

std::string RecoveryLine(const std::string& file, const std::string& leftover,
                         const std::filesystem::path& folder) {
    return "murvel: " + (folder / file).u8string() + " was missing: recovered from " +
           (folder / leftover).u8string();
}

} // namespace murvel
