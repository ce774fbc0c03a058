#pragma once

// What the Windows file layer's parts share: names and the system's words as UTF-8, and the
// failures told as every other failure is. Windows only.

#include "files/FileError.h"
#include "files/FolderFailure.h"
#include "files/WorkFolder.h"

#include <string>
#include <string_view>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace murvel {

/** UTF-8 of length wide characters of text (a negative length: up to its zero). */
std::string Utf8FromWide(const wchar_t* text, int length = -1);
/** The wide characters of UTF-8 text, as the system's calls take names. */
std::wstring WideFromUtf8Name(std::string_view text);
/** The system's own words for code, in the user's language, as UTF-8. */
std::string SystemWords(DWORD code);
/** A failure of the system's, with its code and its words. */
FileError SystemError(FileAction action, std::string_view name, DWORD code);
/** A path that the system takes as it stands, whatever its length (the \\?\ form). */
std::wstring LongPath(const std::wstring& path);
/** The folder's path now, in LongPath's form, so that a folder renamed since is found. */
std::wstring FolderPath(const WorkFolder& folder);
/** leaf in folder, with one backslash between them. */
std::wstring Join(const std::wstring& folder, std::wstring_view leaf);

} // namespace murvel
