#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace murvel {

/** Where a run of a template's items goes in the tab order of the dialog it is added to. */
struct TabPlace {
    int FirstId; ///< the run starts at this item and goes on until the next place's item
    int AfterId; ///< the dialog's control the run follows
};

/**
 * The controls of a DIALOGEX resource, added to a dialog that is already up as the dialog
 * manager would have made them: positions in the dialog's units, its font, the default button.
 * Lets a window be shown before the controls out of its first view exist.
 */
class DialogTemplate final {
public:
    /** Reads the template; nothing to add when it is missing or not a DIALOGEX. */
    DialogTemplate(HINSTANCE instance, int id);

    /** Whether the template was read. */
    bool Loaded() const { return Loaded_; }
    /**
     * Creates every item in dialog in the template's order. An item named by a place follows
     * that control in the tab order and the items after it follow it in turn; items before the
     * first place go last. False when a control cannot be made (those made so far stay).
     */
    bool AddTo(HWND dialog, std::initializer_list<TabPlace> places) const;

private:
    struct Item {
        DWORD ExStyle = 0;
        DWORD Style = 0;
        RECT Units{}; // x, y, width, height in dialog units
        int Id = 0;
        std::wstring ClassName;
        std::wstring Text;
    };
    bool Read(const BYTE* data, DWORD size);

    HINSTANCE Instance_;
    bool Loaded_ = false;
    std::vector<Item> Items_;
};

} // namespace murvel
