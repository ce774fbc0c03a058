#include "win/AboutBox.h"

#include "controller/TemplatePixels.h"
#include "win/ResourceIds.h"
#include "win/ShellOpen.h"
#include "win/WinText.h"

#include <utility>

namespace murvel {

namespace {

// The read-me and the manual that come in the zip beside the executable.
constexpr const wchar_t* SITE_PAGE = L"ReadMe.txt";
constexpr const wchar_t* SITE2_PAGE = L"manual.html";
constexpr const wchar_t* MANUAL_FILE = L"manual.html";

void Place(HWND control, const ScreenRect& r) {
    SetWindowPos(control, nullptr, r.Left, r.Top, r.Width, r.Height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The picture is drawn in its own pixels, whatever the dialog units come to with the face the
// box got: the box is made the picture's size and the click areas lie on the picture's lines.
void FitToPicture(HWND dialog) {
    Place(GetWindow(dialog, GW_CHILD), ABOUT_PICTURE);
    Place(GetDlgItem(dialog, IDC_LINK_SITE), ABOUT_SITE_AREA);
    Place(GetDlgItem(dialog, IDC_LINK_SITE2), ABOUT_SITE2_AREA);
    Place(GetDlgItem(dialog, IDC_LINK_MANUAL), ABOUT_MANUAL_AREA);
    RECT frame{0, 0, ABOUT_PICTURE.Width, ABOUT_PICTURE.Height};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
    SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

AboutBox::AboutBox(HINSTANCE instance, std::filesystem::path workFolder)
    : Instance_(instance), WorkFolder_(std::move(workFolder)) {}

void AboutBox::Run(HWND owner) {
    DialogBoxParamW(Instance_, MAKEINTRESOURCEW(IDD_ABOUT), owner, &AboutBox::DialogProc,
                    reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK AboutBox::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        FitToPicture(dialog);
        return TRUE;
    }
    auto* self = reinterpret_cast<AboutBox*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (message != WM_COMMAND || !self) {
        return FALSE;
    }
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (id == IDOK || id == IDCANCEL) {
        EndDialog(dialog, id);
        return TRUE;
    }
    if (code != STN_CLICKED && code != STN_DBLCLK) {
        return FALSE;
    }
    switch (id) {
    case IDC_LINK_SITE:
        self->OnLinkSite(dialog);
        return TRUE;
    case IDC_LINK_SITE2:
        self->OnLinkSite2(dialog);
        return TRUE;
    case IDC_LINK_MANUAL:
        self->OnLinkManual(dialog);
        return TRUE;
    default:
        return FALSE;
    }
}

void AboutBox::OnLinkSite(HWND dialog) {
    ShellOpenOrTell(dialog, ProgramFolder() + L"\\" + SITE_PAGE);
}

void AboutBox::OnLinkSite2(HWND dialog) {
    ShellOpenOrTell(dialog, ProgramFolder() + L"\\" + SITE2_PAGE);
}

void AboutBox::OnLinkManual(HWND dialog) {
    ShellOpenOrTell(dialog, (WorkFolder_ / MANUAL_FILE).wstring());
}

} // namespace murvel
