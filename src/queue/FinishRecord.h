#pragma once

#include "files/FileError.h"
#include "files/WorkFolder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace murvel {

/// File name of the record of a finish whose log line may be written but data.txt not yet.
constexpr std::string_view FINISH_RECORD_FILE = "murvel.finish";

/**
 * What a finish is about to do, written to the folder before its log line and removed once
 * data.txt no longer holds the task. A process that dies between the two leaves it behind,
 * and the next command under the lock completes or forgets the finish from it.
 */
struct FinishRecord {
    std::uint64_t LogSize = 0;         ///< log.txt's size before the line
    std::uint64_t LineSize = 0;        ///< the line's size
    bool ListExisted = false;          ///< whether data.txt existed before the finish
    std::uint64_t ListFingerprint = 0; ///< data.txt's fingerprint before the finish
    std::string List;                  ///< data.txt as it was, without the finished task

    /** The record's bytes. */
    std::string Bytes() const;
    /** A record from its bytes; nothing when they are not one, whole. */
    static std::optional<FinishRecord> Parse(std::string_view bytes);
};

/** Writes record to folder in place of any older one, atomically. */
FileResult WriteFinishRecord(const WorkFolder& folder, const FinishRecord& record);

/**
 * Completes or forgets a finish a dead process left; call it under the folder's lock. When
 * log.txt holds the whole line the finish happened: data.txt, if still as it was before the
 * finish, gets the record's list (the old one kept as data.txt.bak). When it does not, the
 * finish never happened: what a kill left of the line is cut off again and data.txt stays.
 * Either way the record is then removed; on failure it stays, to be tried again.
 */
FileResult SettleFinish(const WorkFolder& folder);

} // namespace murvel
