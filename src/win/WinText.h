#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace murvel {

/** Bytes in the ANSI code page (task texts, file contents) as UTF-16 for the controls. */
std::wstring WideFromAnsi(std::string_view bytes);
/** UTF-16 text of a control as ANSI code page bytes; what the code page lacks becomes '?'. */
std::string AnsiFromWide(std::wstring_view text);
/** UTF-8 text (the core's messages) as UTF-16. */
std::wstring WideFromUtf8(std::string_view text);
/** UTF-16 text as UTF-8, for the core's messages that quote a task. */
std::string Utf8FromWide(std::wstring_view text);
/** The whole text of a window or control. */
std::wstring WindowText(HWND window);
/** The executable's file name without folder and extension: the caption of message boxes. */
std::wstring ProgramName();
/** The folder that holds the executable. */
std::wstring ProgramFolder();

} // namespace murvel
