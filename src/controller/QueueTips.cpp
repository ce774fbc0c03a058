#include "controller/QueueTips.h"

#include "controller/WindowTexts.h"
#include "queue/CompletionLog.h"
#include "queue/TaskListFile.h"
#include "settings/Settings.h"

namespace murvel {

namespace {

// The length of the UTF-8 sequence that starts with lead, and what it costs in UTF-16.
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

std::size_t Utf16Units(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = SequenceLength(static_cast<unsigned char>(text[i]));
        units += length == 4 ? 2 : 1;
        i += length;
    }
    return units;
}

// The longest start of text of at most units UTF-16 units, on a whole character.
std::string_view CutToUnits(std::string_view text, std::size_t units) {
    std::size_t used = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = SequenceLength(static_cast<unsigned char>(text[i]));
        const std::size_t cost = length == 4 ? 2 : 1;
        if (used + cost > units || i + length > text.size())
            break;
        used += cost;
        i += length;
    }
    return text.substr(0, i);
}

} // namespace

QueueTips TipsFor(std::string_view current, int count, std::size_t trayLimit) {
    QueueTips tips;
    tips.Current = std::string(current);
    const std::string countLine = TrayCountText(count);
    if (current.empty()) {
        tips.Tray = countLine;
        return tips;
    }
    const std::string_view joint = "\n";
    std::string_view task = current;
    std::string_view mark;
    if (trayLimit > 0) {
        const std::size_t fixed = Utf16Units(joint) + Utf16Units(countLine);
        if (Utf16Units(task) + fixed > trayLimit) {
            mark = "...";
            const std::size_t room =
                trayLimit > fixed + mark.size() ? trayLimit - fixed - mark.size() : 0;
            task = CutToUnits(task, room);
        }
    }
    tips.Tray = std::string(task);
    tips.Tray += mark;
    tips.Tray += joint;
    tips.Tray += countLine;
    return tips;
}

bool IsOwnTemporaryName(std::string_view name) {
    // A save writes ".<file>.<8 letters or digits>" beside the file and renames it over it.
    // The backup is put in place the same way under its own name.
    constexpr std::size_t SUFFIX = 8;
    static const std::string backup = std::string(TASK_LIST_FILE) + ".bak";
    for (std::string_view file :
         {TASK_LIST_FILE, SETTINGS_FILE, COMPLETION_LOG_FILE, std::string_view(backup)}) {
        if (name.size() != 1 + file.size() + 1 + SUFFIX || name[0] != '.' ||
            name.substr(1, file.size()) != file || name[1 + file.size()] != '.')
            continue;
        bool ours = true;
        for (char c : name.substr(2 + file.size()))
            ours = ours && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'));
        if (ours)
            return true;
    }
    return false;
}

} // namespace murvel
