#include "win/AboutBox.h"

#include "controller/TemplatePixels.h"
#include "controller/WindowTexts.h"
#include "text/UiTexts.h"
#include "win/ResourceIds.h"
#include "win/ShellOpen.h"
#include "win/Version.h"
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
        SetWindowTextW(dialog, WideFromUtf8(ABOUT_TITLE).c_str());
        reinterpret_cast<AboutBox*>(lParam)->WriteVersion(dialog);
        return TRUE;
    }
    auto* self = reinterpret_cast<AboutBox*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (message == WM_DESTROY && self) {
        self->DropVersion(dialog);
        return FALSE;
    }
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

void AboutBox::WriteVersion(HWND dialog) {
    // The picture is the dialog's first control; the version goes onto a copy of its bitmap,
    // on the rows the picture leaves free, in the picture's caption colour.
    HWND picture = GetWindow(dialog, GW_CHILD);
    auto* shown = reinterpret_cast<HBITMAP>(SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
    if (!picture || !shown)
        return;
    auto* copy = static_cast<HBITMAP>(CopyImage(shown, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!copy)
        return;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, copy);
    HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH, L"ＭＳ Ｐゴシック");
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0x8a, 0x7a, 0x6c));
    const std::wstring text = WideFromUtf8(AboutVersionText(MURVEL_VERSION_TEXT));
    TextOutW(dc, 16, 113, text.c_str(), static_cast<int>(text.size()));
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(font);
    DeleteDC(dc);
    Original_ = reinterpret_cast<HBITMAP>(
        SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(copy)));
    Written_ = copy;
}

void AboutBox::DropVersion(HWND dialog) {
    // The control frees the bitmap it loaded itself; the copy is this box's own.
    if (!Written_)
        return;
    SendMessageW(GetWindow(dialog, GW_CHILD), STM_SETIMAGE, IMAGE_BITMAP,
                 reinterpret_cast<LPARAM>(Original_));
    DeleteObject(Written_);
    Written_ = nullptr;
    Original_ = nullptr;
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
