#include "win/KeyTips.h"

#include "controller/ControlNames.h"
#include "win/WinText.h"

#include <commctrl.h>

#include <string>

namespace murvel {

void KeyTips::Create(HWND window, HINSTANCE instance) {
    ToolTip_ =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                        WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr, instance, nullptr);
    if (!ToolTip_)
        return;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const std::string hint = KeyHintOf(GetDlgCtrlID(child), Utf8FromWide(WindowText(child)));
        if (hint.empty())
            continue;
        // The control's own mouse messages show it, so a hidden control shows none; the
        // tooltip keeps its own copy of the text.
        std::wstring text = WideFromUtf8(hint);
        TOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = window;
        tool.uId = reinterpret_cast<UINT_PTR>(child);
        tool.lpszText = text.data();
        SendMessageW(ToolTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

} // namespace murvel
