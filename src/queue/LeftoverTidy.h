#pragma once

#include "files/FileError.h"
#include "files/WorkFolder.h"

#include <ctime>
#include <string>

namespace murvel {

/**
 * What a replace killed half-way leaves in the folder, put right under the folder's lock: a
 * data.txt that is missing beside a complete temporary of it (or beside the old file the
 * system's replace moved aside) is brought back from it, and the temporaries nobody holds any
 * more are removed.
 */
class LeftoverTidy final {
public:
    /// How old a temporary must be before it is taken for a leftover where the system cannot
    /// tell whether a process still has it open.
    static constexpr std::time_t MIN_AGE_SECONDS = 60;

    /** What a tidy did. */
    struct Report {
        std::string RecoveredFrom; ///< the leftover data.txt was brought back from, if any
        FileResult Result;         ///< the first failure to restore or remove a leftover
    };

    /** Whether folder holds any leftover at all: a start without them needs no lock. */
    static bool Any(const WorkFolder& folder);
    /** At start: recovers a missing data.txt, then removes the leftovers; now is the time. */
    static Report AtStart(const WorkFolder& folder, std::time_t now);
    /** After a save: removes the leftovers. */
    static FileResult AfterSave(const WorkFolder& folder, std::time_t now);

    /** Whether bytes are a whole task list as the program writes it, and not an empty one. */
    static bool CompleteList(std::string_view bytes);
};

} // namespace murvel
