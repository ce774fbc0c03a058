// The two languages: which one a locale gets, and that the English texts hold no Japanese.
#include "controller/QueueTemplate.h"
#include "text/UiTexts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace murvel {
namespace {

struct LocaleCase {
    const char* Name;
    const char* MurvelLang;
    const char* Locale;
    Language Expected;
};

class LanguageForTest : public testing::TestWithParam<LocaleCase> {};

TEST_P(LanguageForTest, ChoosesByMurvelLangThenTheLocale) {
    const LocaleCase& c = GetParam();
    EXPECT_EQ(LanguageFor(c.MurvelLang, c.Locale), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageForTest,
    testing::Values(LocaleCase{"Japanese", "", "ja_JP.UTF-8", Language::Japanese},
                    LocaleCase{"JapaneseBare", "", "ja", Language::Japanese},
                    LocaleCase{"CLocale", "", "C", Language::Japanese},
                    LocaleCase{"CUtf8", "", "C.UTF-8", Language::Japanese},
                    LocaleCase{"Posix", "", "POSIX", Language::Japanese},
                    LocaleCase{"NoLocaleSet", "", "", Language::Japanese},
                    LocaleCase{"AmericanEnglish", "", "en_US.UTF-8", Language::English},
                    LocaleCase{"German", "", "de_DE.UTF-8", Language::English},
                    LocaleCase{"WithModifier", "", "de_DE@euro", Language::English},
                    // Names that only begin like the ones that mean Japanese or C.
                    LocaleCase{"Javanese", "", "jv_ID", Language::English},
                    LocaleCase{"Catalan", "", "ca_ES.UTF-8", Language::English},
                    LocaleCase{"EnglishAsked", "en", "ja_JP.UTF-8", Language::English},
                    LocaleCase{"JapaneseAsked", "ja", "en_GB.UTF-8", Language::Japanese},
                    LocaleCase{"AskedAsLocale", "en_GB.UTF-8", "C", Language::English},
                    LocaleCase{"UnknownAskIgnored", "fr", "ja_JP", Language::Japanese}),
    [](const testing::TestParamInfo<LocaleCase>& info) { return std::string(info.param.Name); });

// Whether UTF-8 text holds a kana, a kanji, a Japanese mark or a full-width form.
bool HasJapanese(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        char32_t code = lead;
        std::size_t length = 1;
        if (lead >= 0xF0)
            length = 4, code = lead & 0x07;
        else if (lead >= 0xE0)
            length = 3, code = lead & 0x0F;
        else if (lead >= 0xC0)
            length = 2, code = lead & 0x1F;
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if ((code >= 0x3000 && code <= 0x30FF) || (code >= 0x4E00 && code <= 0x9FFF) ||
            (code >= 0xFF00 && code <= 0xFFEF))
            return true;
        i += length;
    }
    return false;
}

TEST(UiTexts, EnglishHoldsNoJapaneseAndBothFillTheSameMarks) {
    ASSERT_TRUE(HasJapanese("ﾀﾞｲｱﾛｸﾞ"));
    ASSERT_TRUE(HasJapanese("R："));
    ASSERT_FALSE(HasJapanese("Opacity: ▼ ▲"));
    const auto marks = [](std::string_view text) {
        std::multiset<std::string> found;
        for (std::size_t at = text.find('%'); at != std::string_view::npos && at + 1 < text.size();
             at = text.find('%', at + 1))
            found.insert(std::string(text.substr(at, 2)));
        return found;
    };
    for (const UiText* text : ALL_UI_TEXTS) {
        SCOPED_TRACE(std::string(text->Japanese));
        EXPECT_FALSE(text->English.empty());
        EXPECT_FALSE(HasJapanese(text->English));
        EXPECT_EQ(marks(text->Japanese), marks(text->English));
    }
}

TEST(UiTexts, TheWindowsCaptionsAreEnglishInEnglish) {
    for (const ControlTemplate& row : QUEUE_TEMPLATE) {
        SCOPED_TRACE(row.Text);
        const std::string_view caption = row.Text;
        ChooseLanguage(Language::Japanese);
        EXPECT_EQ(LocalCaption(caption), caption); // as the template has it
        ChooseLanguage(Language::English);
        EXPECT_FALSE(HasJapanese(LocalCaption(caption)));
    }
    ChooseLanguage(Language::Japanese);
}

TEST(UiTexts, ATextFollowsTheChosenLanguage) {
    ChooseLanguage(Language::English);
    EXPECT_EQ(std::string(QUEUE_FULL_NOTICE), "The queue is full.");
    ChooseLanguage(Language::Japanese);
    EXPECT_EQ(std::string(QUEUE_FULL_NOTICE), "最大数登録されています。");
}

struct FillCase {
    const char* Name;
    const char* Pattern;
    std::vector<std::string> Values;
    const char* Expected;
};

class FilledTest : public testing::TestWithParam<FillCase> {};

TEST_P(FilledTest, PutsEachValueInItsMarkOnce) {
    const FillCase& c = GetParam();
    std::string text;
    switch (c.Values.size()) {
    case 1:
        text = Filled(c.Pattern, {c.Values[0]});
        break;
    case 2:
        text = Filled(c.Pattern, {c.Values[0], c.Values[1]});
        break;
    default:
        text = Filled(c.Pattern, {});
    }
    EXPECT_EQ(text, c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FilledTest,
    testing::Values(FillCase{"InOrder",
                             "「%1」を開けませんでした。%2",
                             {"a.txt", "why"},
                             "「a.txt」を開けませんでした。why"},
                    FillCase{"OtherOrder", "%2 then %1", {"one", "two"}, "two then one"},
                    // A file or task named like a mark is put in as it stands.
                    FillCase{"ValueWithAMark",
                             "Cannot read %1: %2",
                             {"%2.txt", "gone"},
                             "Cannot read %2.txt: gone"},
                    FillCase{"MarkWithoutValue", "%1 and %3", {"x"}, "x and %3"},
                    FillCase{"PercentAlone", "100% %", {}, "100% %"},
                    FillCase{"MarkAtTheEnd", "ends %", {"x"}, "ends %"}),
    [](const testing::TestParamInfo<FillCase>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace murvel
