#include "text/TextCharLength.h"

#include <windows.h>

namespace murvel {

// The ANSI code page decides (Shift-JIS, code page 932, on Japanese Windows): a lead byte
// with a valid trail byte is one character. The C library's mbrlen would not do: in the "C"
// locale a program starts in, it takes every byte as a character of its own.
std::size_t TextCharLength(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<BYTE>(text[pos]);
    if (pos + 1 >= text.size() || !IsDBCSLeadByteEx(CP_ACP, lead)) {
        return 1;
    }
    wchar_t wide[2];
    const int n = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data() + pos, 2, wide, 2);
    return n == 1 ? 2 : 1;
}

} // namespace murvel
