// The Windows resource scripts that build the queue window (murvel.exe's and the start-up floor's)
// stand for the same controls as the template table the Qt window is built from: any change of
// place, size, statement, style, id, text or order in one of them shows up here, row by row.
#include "controller/QueueTemplate.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace murvel {
namespace {

using Differences = std::vector<std::string>;

std::string Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// The line without its // comment; a comment marker inside a quoted text is text.
std::string_view WithoutComment(std::string_view line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            quoted = !quoted;
        } else if (!quoted && line.compare(i, 2, "//") == 0) {
            return line.substr(0, i);
        }
    }
    return line;
}

// Comma-separated fields, trimmed; commas inside quotes belong to the text.
std::vector<std::string> Fields(std::string_view text) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
        }
        if (c == ',' && !quoted) {
            fields.push_back(Trim(field));
            field.clear();
        } else {
            field += c;
        }
    }
    fields.push_back(Trim(field));
    return fields;
}

// A quoted resource text's bytes ("" stands for one quote), or why it is none.
bool Unquote(const std::string& field, std::string& text) {
    if (field.size() < 2 || field.front() != '"' || field.back() != '"') {
        return false;
    }
    text.clear();
    for (std::size_t i = 1; i + 1 < field.size(); ++i) {
        text += field[i];
        if (field[i] == '"') {
            ++i;
        }
    }
    return true;
}

bool Number(const std::string& field, int& value) {
    if (field.empty()) {
        return false;
    }
    char* end = nullptr;
    const long parsed = std::strtol(field.c_str(), &end, 0);
    value = static_cast<int>(parsed);
    return *end == '\0';
}

// Style flags in their written order, each without its spaces around the bars.
std::vector<std::string> Flags(std::string_view text) {
    std::vector<std::string> flags;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t bar = text.find('|', start);
        const std::string flag = Trim(text.substr(start, bar - start));
        if (!flag.empty()) {
            flags.push_back(flag);
        }
        if (bar == std::string_view::npos) {
            break;
        }
        start = bar + 1;
    }
    return flags;
}

std::string Joined(const std::vector<std::string>& flags) {
    std::string text;
    for (const std::string& flag : flags) {
        text += (text.empty() ? "" : " | ") + flag;
    }
    return text.empty() ? "(none)" : text;
}

// The first word of a line and the rest after it.
void SplitKeyword(const std::string& line, std::string& keyword, std::string& rest) {
    const std::size_t space = line.find_first_of(" \t");
    keyword = line.substr(0, space);
    rest = space == std::string::npos ? std::string() : Trim(line.substr(space));
}

// Statements whose first field is a text; the others start with the id.
bool TakesText(const std::string& keyword) {
    for (const char* k : {"LTEXT", "CTEXT", "RTEXT", "PUSHBUTTON", "DEFPUSHBUTTON", "GROUPBOX",
                          "CHECKBOX", "AUTOCHECKBOX", "RADIOBUTTON", "AUTORADIOBUTTON"}) {
        if (keyword == k) {
            return true;
        }
    }
    return false;
}

bool TakesNoText(const std::string& keyword) {
    for (const char* k : {"EDITTEXT", "COMBOBOX", "LISTBOX", "SCROLLBAR"}) {
        if (keyword == k) {
            return true;
        }
    }
    return false;
}

class Comparison {
public:
    explicit Comparison(std::string where) : Where_(std::move(where)) {}

    void Differ(const std::string& field, const std::string& script, const std::string& table) {
        Found_.push_back(Where_ + ": " + field + " is " + script + " in the script, " + table +
                         " in the table");
    }
    void Note(const std::string& what) { Found_.push_back(Where_ + ": " + what); }
    void CheckNumber(const std::string& field, const std::string& written, int expected) {
        int value = 0;
        if (!Number(written, value)) {
            Differ(field, "'" + written + "'", std::to_string(expected));
        } else if (value != expected) {
            Differ(field, std::to_string(value), std::to_string(expected));
        }
    }
    void CheckText(const std::string& field, const std::string& written,
                   const std::string& expected) {
        std::string text;
        if (!Unquote(written, text)) {
            Differ(field, "unquoted " + written, "\"" + expected + "\"");
        } else if (text != expected) {
            Differ(field, "\"" + text + "\"", "\"" + expected + "\"");
        }
    }
    void CheckStyles(const std::string& field, std::string_view written,
                     std::string_view expected) {
        const std::vector<std::string> script = Flags(written);
        const std::vector<std::string> table = Flags(expected);
        if (script != table) {
            Differ(field, Joined(script), Joined(table));
        }
    }
    Differences Found() && { return std::move(Found_); }

private:
    std::string Where_;
    Differences Found_;
};

std::string RowName(std::size_t index, const ControlTemplate& row) {
    std::ostringstream name;
    name << "row " << index + 1 << " ("
         << (row.Id == IDC_STATIC ? std::string("IDC_STATIC \"") + row.Text + "\"" : row.Name)
         << ")";
    return name.str();
}

Differences CompareRow(std::size_t index, const std::string& line, const ControlTemplate& row) {
    Comparison c(RowName(index, row));
    const ResourceStatement statement = StatementOf(row.Kind);
    std::string keyword;
    std::string rest;
    SplitKeyword(line, keyword, rest);
    if (keyword != statement.Keyword) {
        c.Differ("the statement", keyword, statement.Keyword);
    }
    const bool hasText = TakesText(keyword);
    if (!hasText && !TakesNoText(keyword)) {
        c.Note("cannot read the statement '" + line + "'");
        return std::move(c).Found();
    }
    std::vector<std::string> fields = Fields(rest);
    if (hasText) {
        c.CheckText("the text", fields.front(), row.Text);
        fields.erase(fields.begin());
    } else if (*row.Text != '\0') {
        c.Differ("the text", "(none: " + keyword + " takes none)",
                 std::string("\"") + row.Text + "\"");
    }
    if (fields.size() < 5 || fields.size() > 7) {
        c.Note("has " + std::to_string(fields.size()) +
               " fields after the text; id, x, y, w, h and the style expected in '" + line + "'");
        return std::move(c).Found();
    }
    int id = 0;
    if (Number(fields[0], id)) {
        c.CheckNumber("the id", fields[0], row.Id);
    } else {
        const std::string name = row.Id == IDC_STATIC ? "IDC_STATIC" : row.Name;
        if (fields[0] != name) {
            c.Differ("the id", fields[0], name);
        }
    }
    c.CheckNumber("x", fields[1], row.X);
    c.CheckNumber("y", fields[2], row.Y);
    c.CheckNumber("w", fields[3], row.Width);
    c.CheckNumber("h", fields[4], row.Height);
    c.CheckStyles("the style", fields.size() > 5 ? fields[5] : "", statement.Styles);
    if (fields.size() > 6) {
        c.CheckStyles("the extended style", fields[6], "");
    }
    return std::move(c).Found();
}

Differences CompareHeader(const std::string& dialogLine, const std::vector<std::string>& lines) {
    Comparison c("header");
    const DialogHeader& h = QUEUE_DIALOG;
    const std::vector<std::string> place = Fields(dialogLine);
    if (place.size() != 4) {
        c.Note("DIALOGEX takes x, y, w, h; the script has '" + dialogLine + "'");
    } else {
        c.CheckNumber("the dialog's x", place[0], h.X);
        c.CheckNumber("the dialog's y", place[1], h.Y);
        c.CheckNumber("the dialog's w", place[2], h.Width);
        c.CheckNumber("the dialog's h", place[3], h.Height);
    }
    bool style = false;
    bool exStyle = false;
    bool font = false;
    for (const std::string& line : lines) {
        std::string keyword;
        std::string rest;
        SplitKeyword(line, keyword, rest);
        if (keyword == "STYLE") {
            style = true;
            c.CheckStyles("STYLE", rest, h.Style);
        } else if (keyword == "EXSTYLE") {
            exStyle = true;
            c.CheckStyles("EXSTYLE", rest, h.ExStyle);
        } else if (keyword == "FONT") {
            font = true;
            const std::vector<std::string> fields = Fields(rest);
            if (fields.size() != 5) {
                c.Note("FONT takes points, face, weight, italic and character set; the script "
                       "has '" +
                       rest + "'");
                continue;
            }
            c.CheckNumber("the font's points", fields[0], h.FontPoints);
            c.CheckText("the font's face", fields[1], h.FontFace);
            c.CheckNumber("the font's weight", fields[2], h.FontWeight);
            c.CheckNumber("the font's italic", fields[3], h.FontItalic);
            c.CheckNumber("the font's character set", fields[4], h.FontCharSet);
        } else {
            c.Note("the table has no line '" + line + "'");
        }
    }
    for (const auto& [seen, name] :
         {std::pair{style, "STYLE"}, std::pair{exStyle, "EXSTYLE"}, std::pair{font, "FONT"}}) {
        if (!seen) {
            c.Note(std::string("the script has no ") + name + " line");
        }
    }
    return std::move(c).Found();
}

// Which of the table's rows a dialog holds: all of them, some in the table's order (a floor of
// the first view), or none (a bare floor with the same header).
enum class Rows { All, SomeInOrder, None };

void Append(Differences&& more, Differences& found) {
    for (std::string& d : more) {
        found.push_back(std::move(d));
    }
}

void AppendAllRows(const std::vector<std::string>& controls, Differences& found) {
    const std::size_t rows = std::size(QUEUE_TEMPLATE);
    for (std::size_t i = 0; i < rows || i < controls.size(); ++i) {
        if (i >= controls.size()) {
            found.push_back(RowName(i, QUEUE_TEMPLATE[i]) + ": missing from the script");
        } else if (i >= rows) {
            found.push_back("row " + std::to_string(i + 1) + ": '" + controls[i] +
                            "' is not in the table");
        } else {
            Append(CompareRow(i, controls[i], QUEUE_TEMPLATE[i]), found);
        }
    }
}

// Each line stands for a later row than the line before it; a line that matches none is
// reported against the nearest of the rows left.
void AppendSomeRows(const std::vector<std::string>& controls, Differences& found) {
    const std::size_t rows = std::size(QUEUE_TEMPLATE);
    std::size_t next = 0;
    for (const std::string& line : controls) {
        if (next == rows) {
            found.push_back("'" + line + "' comes after the table's last row");
            continue;
        }
        std::size_t nearest = next;
        Differences nearestDifferences = CompareRow(next, line, QUEUE_TEMPLATE[next]);
        for (std::size_t i = next + 1; i < rows && !nearestDifferences.empty(); ++i) {
            Differences d = CompareRow(i, line, QUEUE_TEMPLATE[i]);
            if (d.size() < nearestDifferences.size()) {
                nearest = i;
                nearestDifferences = std::move(d);
            }
        }
        if (!nearestDifferences.empty()) {
            for (std::size_t i = 0; i < next; ++i) {
                if (CompareRow(i, line, QUEUE_TEMPLATE[i]).empty()) {
                    found.push_back(RowName(i, QUEUE_TEMPLATE[i]) + ": '" + line +
                                    "' stands out of the table's order, after row " +
                                    std::to_string(next));
                    nearestDifferences.clear();
                    nearest = next - 1;
                    break;
                }
            }
        }
        Append(std::move(nearestDifferences), found);
        next = nearest + 1;
    }
}

/// Everything in which the script's dialog `name` differs from the table, one line each.
Differences DialogDifferences(const std::string& script, const std::string& name,
                              Rows rows = Rows::All) {
    std::istringstream in(script);
    std::string raw;
    std::string dialogLine;
    bool named = false;
    while (!named && std::getline(in, raw)) {
        std::string keyword;
        std::string rest;
        SplitKeyword(Trim(WithoutComment(raw)), keyword, rest);
        if (keyword == name && rest.compare(0, 9, "DIALOGEX ") == 0) {
            named = true;
            dialogLine = Trim(rest.substr(9));
        }
    }
    if (!named) {
        return {"no dialog " + name + " DIALOGEX in the script"};
    }
    std::vector<std::string> header;
    std::vector<std::string> controls;
    bool inBody = false;
    bool ended = false;
    while (!ended && std::getline(in, raw)) {
        const std::string line = Trim(WithoutComment(raw));
        if (line.empty()) {
            continue;
        }
        if (!inBody) {
            if (line == "BEGIN" || line == "{") {
                inBody = true;
            } else {
                header.push_back(line);
            }
        } else if (line == "END" || line == "}") {
            ended = true;
        } else {
            controls.push_back(line);
        }
    }
    Differences found = CompareHeader(dialogLine, header);
    if (!ended) {
        found.push_back("the dialog has no BEGIN ... END");
        return found;
    }
    switch (rows) {
    case Rows::All:
        AppendAllRows(controls, found);
        break;
    case Rows::SomeInOrder:
        AppendSomeRows(controls, found);
        break;
    case Rows::None:
        for (const std::string& line : controls) {
            found.push_back("the dialog has no controls in the table, the script has '" + line +
                            "'");
        }
        break;
    }
    return found;
}

std::string Listed(const Differences& differences) {
    std::string text;
    for (const std::string& d : differences) {
        text += "\n  " + d;
    }
    return text;
}

std::string SourceFile(const char* path) {
    return test::ReadBytes(test::fs::path(MURVEL_SOURCE_DIR) / path);
}

struct Script {
    const char* Path;
    const char* Dialog;
    Rows Controls;
};

TEST(QueueTemplateScripts, EachScriptStandsForTheTable) {
    for (const Script& s : {Script{"res/murvel.rc", "IDD_QUEUE", Rows::All},
                            Script{"bench/win/FloorQueue.rc", "1", Rows::All},
                            Script{"bench/win/FloorFirstView.rc", "1", Rows::SomeInOrder},
                            Script{"bench/win/FloorCommonControls.rc", "1", Rows::None},
                            Script{"bench/win/FloorDialog.rc", "1", Rows::None}}) {
        SCOPED_TRACE(s.Path);
        const std::string script = SourceFile(s.Path);
        ASSERT_NE(script, "<missing>");
        const Differences differences = DialogDifferences(script, s.Dialog, s.Controls);
        EXPECT_TRUE(differences.empty())
            << s.Path << " differs from QUEUE_TEMPLATE in src/controller/QueueTemplate.h:"
            << Listed(differences);
    }
}

// One edit of murvel.exe's script and what the comparison must say about it; an empty
// Expected means the edit changes nothing the resource compiler would build.
struct Edit {
    const char* Name;
    const char* From;
    const char* To;
    const char* Expected;
};

const std::vector<Edit> EDITS = {
    {"x", "IDC_NOW_TEXT, 18, 7,", "IDC_NOW_TEXT, 19, 7,",
     "row 1 (IDC_NOW_TEXT): x is 19 in the script, 18 in the table"},
    {"y", "IDC_APPLY, 198, 79,", "IDC_APPLY, 198, 80,",
     "row 25 (IDC_APPLY): y is 80 in the script, 79 in the table"},
    {"w", "IDC_STATIC, 4, 82, 22, 8", "IDC_STATIC, 4, 82, 23, 8",
     "row 16 (IDC_STATIC \"背景色\"): w is 23"},
    {"h", "IDC_NEXT_LIST, 19, 30, 177, 130", "IDC_NEXT_LIST, 19, 30, 177, 14",
     "row 11 (IDC_NEXT_LIST): h is 14 in the script, 130"},
    {"hex number read as a number", "IDC_COUNT, 218, 4, 18, 8", "IDC_COUNT, 0xDA, 4, 18, 8", ""},
    {"number that is not one", "IDC_COUNT, 218,", "IDC_COUNT, 218x,", "x is '218x'"},
    {"flag dropped", "IDC_ALPHA, 173, 80, 17, 12, ES_AUTOHSCROLL", "IDC_ALPHA, 173, 80, 17, 12",
     "row 24 (IDC_ALPHA): the style is (none) in the script, ES_AUTOHSCROLL"},
    {"flag added", "IDC_COUNT, 218, 4, 18, 8", "IDC_COUNT, 218, 4, 18, 8, SS_NOTIFY",
     "row 10 (IDC_COUNT): the style is SS_NOTIFY in the script, (none)"},
    {"flag changed", "CBS_DROPDOWNLIST | WS_VSCROLL", "CBS_DROPDOWN | WS_VSCROLL",
     "the style is CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP in the script"},
    {"flag reordered", "CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP",
     "WS_VSCROLL | CBS_DROPDOWNLIST | WS_TABSTOP", "row 11 (IDC_NEXT_LIST): the style"},
    {"spacing of flags", "CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP",
     "CBS_DROPDOWNLIST|WS_VSCROLL |  WS_TABSTOP", ""},
    {"extended style", "IDC_OPEN_ENTRY, 230, 35, 9, 8, SS_NOTIFY",
     "IDC_OPEN_ENTRY, 230, 35, 9, 8, SS_NOTIFY, WS_EX_TRANSPARENT",
     "row 12 (IDC_OPEN_ENTRY): the extended style is WS_EX_TRANSPARENT"},
    {"statement", "DEFPUSHBUTTON   \"Del\"", "PUSHBUTTON \"Del\"",
     "row 7 (IDC_DEL): the statement is PUSHBUTTON in the script, DEFPUSHBUTTON"},
    {"statement of another shape", "EDITTEXT        IDC_COLOR_R,", "LTEXT \"\", IDC_COLOR_R,",
     "row 18 (IDC_COLOR_R): the statement is LTEXT"},
    {"statement it cannot read", "LTEXT           \"Now:\", IDC_NOW_LABEL, 3, 7, 15, 8",
     "CONTROL \"Now:\", IDC_NOW_LABEL, \"Static\", SS_LEFT, 3, 7, 15, 8",
     "row 3 (IDC_NOW_LABEL): cannot read"},
    {"id", "IDC_COLOR_G, 74,", "IDC_COLOR_B, 74,",
     "row 20 (IDC_COLOR_G): the id is IDC_COLOR_B in the script, IDC_COLOR_G"},
    {"id by its number", "IDC_COLOR_G, 74,", "1015, 74,", ""},
    {"wrong number", "IDC_COLOR_G, 74,", "1016, 74,", "the id is 1016 in the script, 1015"},
    {"no id by its number", "\"Count:\", IDC_STATIC,", "\"Count:\", -1,", ""},
    {"text", "\"背景色\"", "\"背景\"", "row 16 (IDC_STATIC \"背景色\"): the text is \"背景\""},
    {"text with a comma", "\"Next:\"", "\"Next:, \"", "the text is \"Next:, \" in the script"},
    {"comment", "IDC_DEL, 198, 14, 25, 14", "IDC_DEL, 198, 14, 25, 14 // x, y, w, h", ""},
    {"order",
     "    DEFPUSHBUTTON   \"Del\", IDC_DEL, 198, 14, 25, 14\n"
     "    DEFPUSHBUTTON   \"Skip\", IDC_SKIP, 198, 30, 25, 14\n",
     "    DEFPUSHBUTTON   \"Skip\", IDC_SKIP, 198, 30, 25, 14\n"
     "    DEFPUSHBUTTON   \"Del\", IDC_DEL, 198, 14, 25, 14\n",
     "row 7 (IDC_DEL): the text is \"Skip\" in the script, \"Del\""},
    {"row missing", "    DEFPUSHBUTTON   \"適用\", IDC_APPLY, 198, 79, 25, 14\n", "",
     "row 25 (IDC_APPLY): missing from the script"},
    {"row added", "IDC_APPLY, 198, 79, 25, 14\n",
     "IDC_APPLY, 198, 79, 25, 14\n    LTEXT \"\", IDC_STATIC, 0, 0, 1, 1\n",
     "row 26: 'LTEXT \"\", IDC_STATIC, 0, 0, 1, 1' is not in the table"},
    {"dialog's size", "IDD_QUEUE DIALOGEX 0, 0, 239, 120", "IDD_QUEUE DIALOGEX 0, 0, 240, 120",
     "header: the dialog's w is 240 in the script, 239"},
    {"dialog's place", "IDD_QUEUE DIALOGEX 0, 0,", "IDD_QUEUE DIALOGEX 0, 5,",
     "header: the dialog's y is 5"},
    {"style", "DS_SETFONT | DS_3DLOOK | WS_POPUP", "DS_SETFONT | WS_POPUP",
     "header: STYLE is DS_SETFONT | WS_POPUP | WS_VISIBLE in the script"},
    {"extended style of the dialog", " | WS_EX_APPWINDOW", "",
     "header: EXSTYLE is WS_EX_TOOLWINDOW | WS_EX_STATICEDGE in the script"},
    {"font's points", "FONT 9,", "FONT 10,", "header: the font's points is 10"},
    {"font's face", "\"ＭＳ Ｐゴシック\", 0, 0", "\"ＭＳ ゴシック\", 0, 0",
     "header: the font's face is \"ＭＳ ゴシック\""},
    {"font's character set", "0, 0, 0x1\nBEGIN", "0, 0, 0x80\nBEGIN",
     "header: the font's character set is 128"},
    {"line the table has not", "FONT 9,", "CAPTION \"Murvel\"\nFONT 9,",
     "header: the table has no line 'CAPTION \"Murvel\"'"},
    {"line missing", "STYLE DS_SETFONT | DS_3DLOOK | WS_POPUP | WS_VISIBLE\n", "",
     "header: the script has no STYLE line"},
    {"dialog renamed", "IDD_QUEUE DIALOGEX", "IDD_QUEUE2 DIALOGEX", "no dialog IDD_QUEUE DIALOGEX"},
    {"line ends", "\n", "\r\n", ""},
};

// The floors' scripts, where the comparison takes some rows or none.
const std::vector<Edit> FLOOR_EDITS = {
    {"y of a row of the first view", "1002, 198, 14,", "1002, 198, 15,",
     "row 7 (IDC_DEL): y is 15 in the script, 14"},
    {"text of a row of the first view", "\"Count:\", -1,", "\"Count\", -1,",
     "row 9 (IDC_STATIC \"Count:\"): the text is \"Count\""},
    {"order of the first view",
     "    DEFPUSHBUTTON   \"Del\", 1002, 198, 14, 25, 14\n"
     "    DEFPUSHBUTTON   \"Skip\", 1003, 198, 30, 25, 14\n",
     "    DEFPUSHBUTTON   \"Skip\", 1003, 198, 30, 25, 14\n"
     "    DEFPUSHBUTTON   \"Del\", 1002, 198, 14, 25, 14\n",
     "row 7 (IDC_DEL): 'DEFPUSHBUTTON   \"Del\", 1002, 198, 14, 25, 14' stands out of the table's "
     "order, after row 8"},
    {"header of the first view", "FONT 9,", "FONT 8,", "header: the font's points is 8"},
};

const std::vector<Edit> BARE_EDITS = {
    {"control in the bare floor", "BEGIN\n", "BEGIN\n    LTEXT \"Now:\", 1018, 3, 7, 15, 8\n",
     "the dialog has no controls in the table, the script has 'LTEXT \"Now:\""},
    {"header of the bare floor", " | WS_VISIBLE", "", "header: STYLE is"},
};

void ExpectReported(const Script& s, const std::string& original, const Edit& e) {
    SCOPED_TRACE(e.Name);
    std::string script = original;
    const std::string from = e.From;
    const std::string to = e.To;
    const std::size_t at = script.find(from);
    ASSERT_NE(at, std::string::npos) << s.Path << " no longer has '" << from << "'";
    if (from == "\n") {
        for (std::size_t p = at; p != std::string::npos; p = script.find(from, p + to.size())) {
            script.replace(p, 1, to);
        }
    } else {
        script.replace(at, from.size(), to);
    }
    const Differences differences = DialogDifferences(script, s.Dialog, s.Controls);
    if (*e.Expected == '\0') {
        EXPECT_TRUE(differences.empty()) << Listed(differences);
        return;
    }
    bool reported = false;
    for (const std::string& d : differences) {
        reported = reported || d.find(e.Expected) != std::string::npos;
    }
    EXPECT_TRUE(reported) << "expected '" << e.Expected << "' among:" << Listed(differences);
}

struct EditsOf {
    Script In;
    const std::vector<Edit>& Edits;
};

TEST(QueueTemplateScripts, EveryEditOfAScriptIsReported) {
    for (const EditsOf& group :
         {EditsOf{{"res/murvel.rc", "IDD_QUEUE", Rows::All}, EDITS},
          EditsOf{{"bench/win/FloorFirstView.rc", "1", Rows::SomeInOrder}, FLOOR_EDITS},
          EditsOf{{"bench/win/FloorDialog.rc", "1", Rows::None}, BARE_EDITS}}) {
        SCOPED_TRACE(group.In.Path);
        // The edits start from a script that stands for the table.
        const std::string original = SourceFile(group.In.Path);
        if (!DialogDifferences(original, group.In.Dialog, group.In.Controls).empty()) {
            ADD_FAILURE() << group.In.Path << " differs from the table before any edit";
            continue;
        }
        for (const Edit& e : group.Edits) {
            ExpectReported(group.In, original, e);
        }
    }
}

} // namespace
} // namespace murvel
