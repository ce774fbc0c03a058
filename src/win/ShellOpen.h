#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace murvel {

/**
 * Opens a file or an address with the user's default handler (ShellExecuteW "open"); the
 * shell's reason (UTF-8) when it refuses.
 */
std::optional<std::string> ShellOpen(const std::wstring& target);

/** As ShellOpen, and a refusal is told in a message box owned by owner. */
bool ShellOpenOrTell(HWND owner, const std::wstring& target);

} // namespace murvel
