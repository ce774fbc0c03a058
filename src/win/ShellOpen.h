#pragma once

#include <windows.h>

#include <string>

namespace murvel {

/**
 * Opens a file or an address with the user's default handler (ShellExecuteW "open"); when the
 * shell refuses, shows why in a message box owned by owner, captioned with the program's name.
 */
bool ShellOpen(HWND owner, const std::wstring& target);

} // namespace murvel
