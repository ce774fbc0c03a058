#include "TwoContents.h"

#include "Contents.h"
#include "TestFolder.h"
#include "queue/TaskListFile.h"
#include "settings/SettingsFile.h"

#include <cstdio>
#include <cstdlib>

namespace murvel {

namespace {

int WhichOf(const std::optional<std::string>& bytes, const std::string (&choices)[2]) {
    for (int which : {0, 1}) {
        if (bytes == choices[which]) {
            return which;
        }
    }
    return -1;
}

} // namespace

TwoContents TwoContents::Make(const test::TestFolder& dir) {
    TwoContents contents;
    contents.Queue[0] = QueueOf("A", MAX_TASKS, 400);
    contents.Queue[1] = QueueOf("B", 90, 300);
    contents.Values[0] = murvel::SettingsOf(1);
    contents.Values[1] = murvel::SettingsOf(2);
    // A user's section the writes must carry along.
    dir.Write(SETTINGS_FILE, SettingsFileWithNotes(20000));
    const WorkFolder folder(dir.Path());
    for (int which : {0, 1}) {
        contents.ListBytes[which] = FormatTaskList(contents.Queue[which]);
        const std::optional<std::string> settings =
            contents.Save(which, folder) ? dir.Read(SETTINGS_FILE) : std::nullopt;
        if (!settings) {
            std::fprintf(stderr, "cannot write the contents into %s\n", dir.Path().c_str());
            std::abort();
        }
        contents.SettingsBytes[which] = *settings;
    }
    return contents;
}

bool TwoContents::Save(int which, const WorkFolder& dir) const {
    const Settings& values = Values[which];
    return SaveTaskList(Queue[which], dir) && SaveSettings(values, dir, values.Left, values.Top);
}

int TwoContents::ListOf(const std::optional<std::string>& bytes) const {
    return WhichOf(bytes, ListBytes);
}

int TwoContents::SettingsOf(const std::optional<std::string>& bytes) const {
    return WhichOf(bytes, SettingsBytes);
}

bool TwoContents::LoadsAs(const WorkFolder& dir, int list, int settings) const {
    TaskQueue queue;
    queue.Clear();
    Settings values;
    if (!LoadTaskList(queue, dir) || !LoadSettings(values, dir)) {
        return false;
    }
    for (int k = 0; k < MAX_TASKS; ++k) {
        if (queue.SlotText(k) != Queue[list].SlotText(k)) {
            return false;
        }
    }
    return SameSettings(values, Values[settings]);
}

} // namespace murvel
