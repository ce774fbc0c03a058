#pragma once

#include <windows.h>

#include <filesystem>

namespace murvel {

/** The about picture with its three click areas, run as a modal dialog from IDD_ABOUT. */
class AboutBox final {
public:
    /** The manual opens from workFolder; the two pages from the executable's folder. */
    AboutBox(HINSTANCE instance, std::filesystem::path workFolder);

    /** Shows the box owned by owner and returns when it is closed. */
    void Run(HWND owner);

private:
    static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    /** Writes the build's version over the picture. */
    void WriteVersion(HWND dialog);
    void DropVersion(HWND dialog);
    void OnLinkSite(HWND dialog);
    void OnLinkSite2(HWND dialog);
    void OnLinkManual(HWND dialog);

    HINSTANCE Instance_;
    std::filesystem::path WorkFolder_;
    HBITMAP Original_ = nullptr;
    HBITMAP Written_ = nullptr;
};

} // namespace murvel
