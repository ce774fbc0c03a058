// Prints what the queue window shows of the current task, as another program reads it:
// "label NOPREFIX TEXT" for the strip's label and "tip NOPREFIX TEXT" for each tool of the
// window's tool tips (NOPREFIX 1 when '&' is drawn as itself), texts in UTF-8.
#include "controller/ControlIds.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? static_cast<std::size_t>(size) : 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    out.resize(out.size() - 1);
    return out;
}

BOOL CALLBACK FindQueue(HWND window, LPARAM found) {
    if (IsWindowVisible(window) && GetDlgItem(window, murvel::IDC_NOW_TEXT) &&
        GetDlgItem(window, murvel::IDC_NEXT_LIST)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

struct TipSearch {
    HWND Owner;
    std::vector<HWND> Tips;
};

BOOL CALLBACK FindTips(HWND window, LPARAM search) {
    auto* s = reinterpret_cast<TipSearch*>(search);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (lstrcmpiW(name, TOOLTIPS_CLASSW) == 0 && GetWindow(window, GW_OWNER) == s->Owner)
        s->Tips.push_back(window);
    return TRUE;
}

} // namespace

int main() {
    HWND queue = nullptr;
    EnumWindows(&FindQueue, reinterpret_cast<LPARAM>(&queue));
    if (!queue) {
        std::fprintf(stderr, "no queue window\n");
        return 1;
    }
    const HWND label = GetDlgItem(queue, murvel::IDC_NOW_TEXT);
    wchar_t text[1024] = {};
    GetWindowTextW(label, text, 1024);
    const bool labelPlain = (GetWindowLongPtrW(label, GWL_STYLE) & SS_NOPREFIX) != 0;
    std::printf("label %d %s\n", labelPlain ? 1 : 0, Utf8(text).c_str());

    // The tools live in the window's process: their texts are read through memory there.
    DWORD pid = 0;
    GetWindowThreadProcessId(queue, &pid);
    const HANDLE process =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!process) {
        std::fprintf(stderr, "cannot open the window's process\n");
        return 1;
    }
    constexpr std::size_t TEXT_UNITS = 2048;
    const std::size_t bytes = sizeof(TOOLINFOW) + TEXT_UNITS * sizeof(wchar_t);
    auto* remote = static_cast<char*>(
        VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    TipSearch search{queue, {}};
    EnumWindows(&FindTips, reinterpret_cast<LPARAM>(&search));
    for (HWND tip : search.Tips) {
        const bool tipPlain = (GetWindowLongPtrW(tip, GWL_STYLE) & TTS_NOPREFIX) != 0;
        const int count = static_cast<int>(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            TOOLINFOW info{};
            info.cbSize = sizeof(info);
            info.lpszText = reinterpret_cast<wchar_t*>(remote + sizeof(TOOLINFOW));
            std::vector<wchar_t> empty(TEXT_UNITS, L'\0');
            WriteProcessMemory(process, remote, &info, sizeof(info), nullptr);
            WriteProcessMemory(process, remote + sizeof(TOOLINFOW), empty.data(),
                               TEXT_UNITS * sizeof(wchar_t), nullptr);
            if (!SendMessageW(tip, TTM_ENUMTOOLSW, static_cast<WPARAM>(i),
                              reinterpret_cast<LPARAM>(remote)))
                continue;
            std::vector<wchar_t> got(TEXT_UNITS, L'\0');
            ReadProcessMemory(process, remote + sizeof(TOOLINFOW), got.data(),
                              (TEXT_UNITS - 1) * sizeof(wchar_t), nullptr);
            std::printf("tip %d %s\n", tipPlain ? 1 : 0, Utf8(got.data()).c_str());
        }
    }
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return 0;
}
