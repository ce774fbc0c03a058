// The names and Alt-letter tips of the strip's controls, shared by both windows.
#include "controller/ControlIds.h"
#include "controller/ControlNames.h"
#include "controller/QueueTemplate.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace murvel {
namespace {

struct HintCase {
    const char* Name;
    int Id;
    const char* Caption;
    const char* English;
    const char* Japanese;
};

class KeyHintTest : public ::testing::TestWithParam<HintCase> {
protected:
    void TearDown() override { ChooseLanguage(Language::Japanese); }
};

TEST_P(KeyHintTest, NamesTheControlAndItsLetterInEachLanguage) {
    const HintCase& c = GetParam();
    ChooseLanguage(Language::English);
    EXPECT_EQ(KeyHintOf(c.Id, c.Caption), c.English);
    ChooseLanguage(Language::Japanese);
    EXPECT_EQ(KeyHintOf(c.Id, c.Caption), c.Japanese);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyHintTest,
    ::testing::Values(
        // A button is told by its caption, whose letter it is.
        HintCase{"Del", IDC_DEL, "Del", "Del (Alt+D)", "Del (Alt+D)"},
        HintCase{"Add", IDC_ADD, "Add", "Add (Alt+A)", "Add (Alt+A)"},
        // An arrow's caption says nothing: its name says what it opens.
        HintCase{"OpenSettings", IDC_OPEN_SETTINGS, "\xE2\x96\xBC",
                 "Open the settings panel (Alt+T)", "設定パネルを開く (Alt+T)"},
        HintCase{"CloseEntry", IDC_CLOSE_ENTRY, "\xE2\x96\xB2", "Close the entry panel (Alt+E)",
                 "入力パネルを閉じる (Alt+E)"},
        HintCase{"List", IDC_NEXT_LIST, "", "Waiting tasks (Alt+N)", "待っているタスク (Alt+N)"},
        // A caption is text, not a pattern.
        HintCase{"CaptionWithMark", IDC_SKIP, "%2 Skip", "%2 Skip (Alt+S)", "%2 Skip (Alt+S)"},
        // Controls without a key get no tip.
        HintCase{"Box", IDC_NEW_TASK, "", "", ""}, HintCase{"Apply", IDC_APPLY, "Apply", "", ""},
        HintCase{"Static", IDC_STATIC, "Next:", "", ""}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ControlNames, EveryKeyButFoldHasAControlWhoseTipTellsTheLetterThatPressesIt) {
    std::set<QueueKey> pressed;
    for (const ControlTemplate& row : QUEUE_TEMPLATE) {
        const std::optional<QueueKey> key = KeyOfControl(row.Id);
        if (!key)
            continue;
        pressed.insert(*key);
        const std::string hint = KeyHintOf(row.Id, row.Text);
        const std::string tail = std::string("(Alt+") + LetterOf(*key) + ")";
        ASSERT_GE(hint.size(), tail.size()) << row.Name;
        EXPECT_EQ(hint.substr(hint.size() - tail.size()), tail) << row.Name;
        EXPECT_EQ(KeyOfLetter(LetterOf(*key)), key) << row.Name;
    }
    for (QueueKey key : ALL_QUEUE_KEYS) {
        // Fold is the surface's double click: no control stands for it.
        EXPECT_EQ(pressed.count(key), key == QueueKey::Fold ? 0U : 1U) << LetterOf(key);
    }
}

TEST(ControlNames, EveryBoxAndArrowIsNamedAndEveryButtonIsToldByItsCaption) {
    for (const ControlTemplate& row : QUEUE_TEMPLATE) {
        const bool named = NameOfControl(row.Id) != nullptr;
        switch (row.Kind) {
        case ControlKind::Edit:
        case ControlKind::Arrow:
        case ControlKind::DropList:
            EXPECT_TRUE(named) << row.Name;
            break;
        case ControlKind::Button:
            EXPECT_FALSE(named) << row.Name;
            break;
        default:
            break;
        }
    }
}

} // namespace
} // namespace murvel
