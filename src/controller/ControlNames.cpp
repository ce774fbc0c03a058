#include "controller/ControlNames.h"

#include "controller/ControlIds.h"
#include "text/UiTexts.h"

namespace murvel {

namespace {

struct ControlName {
    int Id;
    const UiText* Name;
};
constexpr ControlName CONTROL_NAMES[] = {
    {IDC_NOW_TEXT, &NAME_NOW},
    {IDC_NEXT_LIST, &NAME_NEXT_LIST},
    {IDC_COUNT, &NAME_COUNT},
    {IDC_NEW_TASK, &NAME_NEW_TASK},
    {IDC_COLOR_R, &NAME_RED},
    {IDC_COLOR_G, &NAME_GREEN},
    {IDC_COLOR_B, &NAME_BLUE},
    {IDC_ALPHA, &NAME_OPACITY},
    {IDC_OPEN_ENTRY, &NAME_OPEN_ENTRY},
    {IDC_CLOSE_ENTRY, &NAME_CLOSE_ENTRY},
    {IDC_OPEN_SETTINGS, &NAME_OPEN_SETTINGS},
    {IDC_CLOSE_SETTINGS, &NAME_CLOSE_SETTINGS},
};

} // namespace

const UiText* NameOfControl(int id) {
    for (const ControlName& name : CONTROL_NAMES) {
        if (name.Id == id)
            return name.Name;
    }
    return nullptr;
}

std::optional<QueueKey> KeyOfControl(int id) {
    switch (id) {
    case IDC_DEL:
        return QueueKey::Del;
    case IDC_SKIP:
        return QueueKey::Skip;
    case IDC_ADD:
        return QueueKey::Add;
    case IDC_NEXT_LIST:
        return QueueKey::List;
    case IDC_OPEN_ENTRY:
    case IDC_CLOSE_ENTRY:
        return QueueKey::EntryPanel;
    case IDC_OPEN_SETTINGS:
    case IDC_CLOSE_SETTINGS:
        return QueueKey::SettingsPanel;
    default:
        return std::nullopt;
    }
}

std::string KeyHintOf(int id, std::string_view caption) {
    const std::optional<QueueKey> key = KeyOfControl(id);
    if (!key)
        return {};
    const UiText* name = NameOfControl(id);
    const std::string_view shown = name != nullptr ? name->Text() : caption;
    const char letter = LetterOf(*key);
    return Filled(KEY_HINT, {shown, std::string_view(&letter, 1)});
}

} // namespace murvel
