// The window's text as the ANSI code page bytes a task is stored in: what the code page lacks
// is '?', never a look-alike. Run in code page 932, as the suite's Wine prefix is.
#include "win/WinText.h"

#include <gtest/gtest.h>

#include <string>

namespace murvel {
namespace {

TEST(WinText, CharacterTheCodePageLacksIsAQuestionMark) {
    ASSERT_EQ(GetACP(), 932u) << "the cases are bytes of code page 932";
    struct Case {
        const wchar_t* Text;
        const char* Bytes;
    };
    const Case cases[] = {
        {L"caf\u00e9", "caf?"},                // é: best fit would give e
        {L"\u00fcber", "?ber"},                // ü: best fit would give u
        {L"\u00bd", "?"},                      // ½: no look-alike stands in for it
        {L"\u65e5\u672c", "\x93\xfa\x96\x7b"}, // 日本: in the code page, two bytes each
        {L"\uff41", "\x82\x81"},               // ａ (full width) stays full width
        {L"a\xd800"
         L"b",
         "a?b"}, // a lone surrogate
        {L"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnsiFromWide(c.Text), std::string(c.Bytes));
    }
    // What is in the code page comes back as it was typed.
    EXPECT_EQ(WideFromAnsi(AnsiFromWide(L"\u65e5\u672c\uff41")), L"\u65e5\u672c\uff41");
}

} // namespace
} // namespace murvel
