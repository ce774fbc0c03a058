#include "queue/FinishRecord.h"

#include "files/FileAccess.h"
#include "queue/CompletionLog.h"
#include "queue/TaskListFile.h"

#include <charconv>

namespace murvel {

namespace {

constexpr std::string_view MAGIC = "murvel finish 1\n";

bool TakeNumber(std::string_view& bytes, std::uint64_t& value) {
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos || end == 0) {
        return false;
    }
    const auto [stop, error] = std::from_chars(bytes.data(), bytes.data() + end, value);
    if (error != std::errc{} || stop != bytes.data() + end) {
        return false;
    }
    bytes.remove_prefix(end + 1);
    return true;
}

void PutNumber(std::string& bytes, std::uint64_t value) {
    bytes += std::to_string(value);
    bytes += '\n';
}

FileResult Told(FileResult result, std::string_view file) {
    if (result || !result.Error().File.empty()) {
        return result;
    }
    FileError error = result.Error();
    error.File = std::string(file);
    return error;
}

} // namespace

std::string FinishRecord::Bytes() const {
    std::string bytes(MAGIC);
    PutNumber(bytes, LogSize);
    PutNumber(bytes, LineSize);
    PutNumber(bytes, ListExisted ? 1 : 0);
    PutNumber(bytes, ListFingerprint);
    PutNumber(bytes, List.size());
    bytes += List;
    return bytes;
}

std::optional<FinishRecord> FinishRecord::Parse(std::string_view bytes) {
    if (bytes.substr(0, MAGIC.size()) != MAGIC) {
        return std::nullopt;
    }
    bytes.remove_prefix(MAGIC.size());
    FinishRecord record;
    std::uint64_t existed = 0;
    std::uint64_t size = 0;
    if (!TakeNumber(bytes, record.LogSize) || !TakeNumber(bytes, record.LineSize) ||
        !TakeNumber(bytes, existed) || existed > 1 || !TakeNumber(bytes, record.ListFingerprint) ||
        !TakeNumber(bytes, size) || size != bytes.size()) {
        return std::nullopt;
    }
    record.ListExisted = existed == 1;
    record.List = std::string(bytes);
    return record;
}

FileResult WriteFinishRecord(const WorkFolder& folder, const FinishRecord& record) {
    return ReplaceFolderFile(folder, FINISH_RECORD_FILE, record.Bytes());
}

FileResult SettleFinish(const WorkFolder& folder) {
    // Looked for first: a folder that cannot be used is told of the file the command is about.
    if (!IdentifyFolderFile(folder, FINISH_RECORD_FILE)) {
        return {};
    }
    const FileRead read = ReadFolderFile(folder, FINISH_RECORD_FILE);
    if (!read.Result) {
        return Told(read.Result, FINISH_RECORD_FILE);
    }
    if (read.Missing) {
        return {};
    }
    // A record that is not one whole was never written by a finish: the rename that puts one
    // in place is atomic. It tells nothing, and goes.
    if (const std::optional<FinishRecord> record = FinishRecord::Parse(read.Bytes)) {
        const std::optional<FileIdentity> log = IdentifyFolderFile(folder, COMPLETION_LOG_FILE);
        const std::uint64_t logSize = log ? log->Size : 0;
        if (logSize >= record->LogSize + record->LineSize) {
            const FileRead list = ReadFolderFile(folder, TASK_LIST_FILE);
            if (!list.Result) {
                return Told(list.Result, TASK_LIST_FILE);
            }
            // Any other content was written after the finish was prepared: by the finish
            // itself, or by a program outside, whose edit stands.
            const bool asBefore = list.Missing
                                      ? !record->ListExisted
                                      : record->ListExisted && TaskListFingerprint(list.Bytes) ==
                                                                   record->ListFingerprint;
            if (asBefore) {
                if (FileResult result =
                        ReplaceFolderFile(folder, TASK_LIST_FILE, record->List, true);
                    !result) {
                    return Told(result, TASK_LIST_FILE);
                }
            }
        } else if (logSize > record->LogSize) {
            // Part of the line: the process died within its one write.
            if (FileResult result =
                    CutFolderFile(folder, COMPLETION_LOG_FILE, record->LogSize, logSize);
                !result) {
                return Told(result, COMPLETION_LOG_FILE);
            }
        }
    }
    return Told(RemoveFolderFile(folder, FINISH_RECORD_FILE), FINISH_RECORD_FILE);
}

} // namespace murvel
