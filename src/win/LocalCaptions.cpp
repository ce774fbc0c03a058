#include "win/LocalCaptions.h"

#include "controller/QueueTemplate.h"
#include "text/UiTexts.h"
#include "win/WinText.h"

namespace murvel {

void LocalCaptions::Apply(HWND dialog) {
    // No "&" marks: in a dialog a marked letter pressed without Alt would press the button
    // whenever a button has the focus.
    HWND control = GetWindow(dialog, GW_CHILD);
    for (const ControlTemplate& row : QUEUE_TEMPLATE) {
        if (control == nullptr)
            break;
        const std::string_view caption = LocalCaption(row.Text);
        if (caption != row.Text)
            SetWindowTextW(control, WideFromUtf8(caption).c_str());
        control = GetWindow(control, GW_HWNDNEXT);
    }
}

} // namespace murvel
