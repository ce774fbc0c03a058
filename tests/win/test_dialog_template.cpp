// DialogTemplate under Wine, in a real X server: controls added to a dialog that is up are
// the ones the dialog manager makes from one whole template, in the same tab order.
#include "win/DialogTemplate.h"

#include "DialogTemplateTestIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace murvel {
namespace {

INT_PTR CALLBACK QuietProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

// What the dialog manager decides about a control, and where it stands in the tab order.
struct Control {
    std::wstring ClassName;
    std::wstring Text;
    int Id = 0;
    LONG_PTR Style = 0;
    LONG_PTR ExStyle = 0;
    RECT Place{};
    HFONT Font = nullptr;

    bool operator==(const Control& other) const {
        return ClassName == other.ClassName && Text == other.Text && Id == other.Id &&
               Style == other.Style && ExStyle == other.ExStyle &&
               EqualRect(&Place, &other.Place) && Font == other.Font;
    }
};

std::ostream& operator<<(std::ostream& out, const Control& c) {
    return out << "id " << c.Id << " style " << std::hex << c.Style << " ex " << c.ExStyle
               << std::dec << " at " << c.Place.left << "," << c.Place.top << " "
               << c.Place.right - c.Place.left << "x" << c.Place.bottom - c.Place.top;
}

// The children in tab order, fonts compared against the dialog's own.
std::vector<Control> Controls(HWND dialog) {
    std::vector<Control> controls;
    const auto dialogFont = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        Control c;
        wchar_t name[64] = {};
        GetClassNameW(child, name, 64);
        c.ClassName = name;
        wchar_t text[64] = {};
        GetWindowTextW(child, text, 64);
        c.Text = text;
        c.Id = GetDlgCtrlID(child);
        c.Style = GetWindowLongPtrW(child, GWL_STYLE);
        c.ExStyle = GetWindowLongPtrW(child, GWL_EXSTYLE);
        GetWindowRect(child, &c.Place);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&c.Place), 2);
        const auto font = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
        c.Font = font == dialogFont ? nullptr : font;
        controls.push_back(c);
    }
    return controls;
}

class DialogTemplateTest : public ::testing::Test {
protected:
    HWND Make(int id) {
        const HWND dialog =
            CreateDialogParamW(Instance_, MAKEINTRESOURCEW(id), nullptr, &QuietProc, 0);
        if (dialog) {
            Dialogs_.push_back(dialog);
        }
        return dialog;
    }
    void TearDown() override {
        for (HWND dialog : Dialogs_) {
            DestroyWindow(dialog);
        }
    }

    HINSTANCE Instance_ = GetModuleHandleW(nullptr);
    std::vector<HWND> Dialogs_;
};

TEST_F(DialogTemplateTest, FirstViewAndRestMakeTheWholeWindow) {
    const HWND whole = Make(IDD_WHOLE);
    const HWND split = Make(IDD_FIRST);
    ASSERT_TRUE(whole && split);
    const DialogTemplate rest(Instance_, IDD_REST);
    ASSERT_TRUE(rest.Loaded());
    ASSERT_TRUE(
        rest.AddTo(split, {{IDC_ADD_BUTTON, IDC_LABEL}, {IDC_SETTINGS_LABEL, IDC_OPEN_ARROW}}));

    const std::vector<Control> expected = Controls(whole);
    const std::vector<Control> got = Controls(split);
    ASSERT_EQ(expected.size(), 12u);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(got[i], expected[i]) << "control " << i << " in tab order";
    }
    // The last default button of the whole template is the default, and the only one drawn so.
    EXPECT_EQ(SendMessageW(split, DM_GETDEFID, 0, 0), SendMessageW(whole, DM_GETDEFID, 0, 0));
    EXPECT_EQ(LOWORD(SendMessageW(split, DM_GETDEFID, 0, 0)), IDC_APPLY_BUTTON);
    // Tab from the entry's button reaches the entry box, and from the list wraps to the box.
    EXPECT_EQ(GetNextDlgTabItem(split, GetDlgItem(split, IDC_ADD_BUTTON), FALSE),
              GetDlgItem(split, IDC_ENTRY));
    EXPECT_EQ(GetNextDlgTabItem(split, GetDlgItem(split, IDC_LIST), FALSE),
              GetDlgItem(split, IDC_BOX));
}

TEST_F(DialogTemplateTest, ItemsBeforeAnyPlaceGoLast) {
    const HWND split = Make(IDD_FIRST);
    ASSERT_TRUE(split);
    const DialogTemplate rest(Instance_, IDD_REST);
    ASSERT_TRUE(rest.AddTo(split, {}));
    const std::vector<Control> got = Controls(split);
    ASSERT_EQ(got.size(), 12u);
    EXPECT_EQ(got[5].Id, IDC_OPEN_ARROW);
    EXPECT_EQ(got[6].Id, IDC_ADD_BUTTON);
    EXPECT_EQ(got[11].Id, IDC_APPLY_BUTTON);
}

TEST_F(DialogTemplateTest, NothingIsReadFromAMissingOrPlainTemplate) {
    const HWND split = Make(IDD_FIRST);
    ASSERT_TRUE(split);
    for (int id : {IDD_MISSING, IDD_PLAIN}) {
        const DialogTemplate none(Instance_, id);
        EXPECT_FALSE(none.Loaded()) << id;
        EXPECT_TRUE(none.AddTo(split, {}));
    }
    EXPECT_EQ(Controls(split).size(), 6u);
}

} // namespace
} // namespace murvel
