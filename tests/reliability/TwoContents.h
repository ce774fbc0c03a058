#pragma once

#include "files/WorkFolder.h"
#include "queue/TaskQueue.h"
#include "settings/Settings.h"

#include <optional>
#include <string>

namespace murvel {

namespace test {
class TestFolder;
} // namespace test

/**
 * Two complete, different sets of the task list and the settings, and the exact bytes each
 * leaves in the files, for writers that race or get killed: every file read must be one of them.
 */
struct TwoContents {
    TaskQueue Queue[2];
    Settings Values[2];
    std::string ListBytes[2];
    std::string SettingsBytes[2];

    /** Both sets, big enough that a write takes many system calls; written once into dir. */
    static TwoContents Make(const test::TestFolder& dir);
    /** Saves set which (0 or 1) into dir: the task list, then the settings. */
    bool Save(int which, const WorkFolder& dir) const;
    /** Which set the task list bytes are: 0, 1, or -1 for neither (torn or mixed). */
    int ListOf(const std::optional<std::string>& bytes) const;
    /** Which set the settings file bytes are: 0, 1, or -1 for neither. */
    int SettingsOf(const std::optional<std::string>& bytes) const;
    /** Whether loading dir gives exactly task list set list and settings set settings. */
    bool LoadsAs(const WorkFolder& dir, int list, int settings) const;
};

} // namespace murvel
