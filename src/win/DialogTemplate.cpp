#include "win/DialogTemplate.h"

#include <cstring>

namespace murvel {

namespace {

// The classes a template names by number.
const wchar_t* PredefinedClass(WORD atom) {
    switch (atom) {
    case 0x0080:
        return L"Button";
    case 0x0081:
        return L"Edit";
    case 0x0082:
        return L"Static";
    case 0x0083:
        return L"ListBox";
    case 0x0084:
        return L"ScrollBar";
    case 0x0085:
        return L"ComboBox";
    default:
        return nullptr;
    }
}

// Reads the template's words in turn, and notices when it would read past the end.
class WordReader final {
public:
    WordReader(const BYTE* data, DWORD size) : Data_(data), Size_(size) {}

    bool Failed() const { return Failed_; }
    WORD Word() {
        WORD value = 0;
        Copy(&value, sizeof(value));
        return value;
    }
    DWORD Dword() {
        DWORD value = 0;
        Copy(&value, sizeof(value));
        return value;
    }
    short Short() { return static_cast<short>(Word()); }
    BYTE Byte() {
        BYTE value = 0;
        Copy(&value, sizeof(value));
        return value;
    }
    // A name or a number: an empty name, 0xFFFF and a number, or a text ending in zero.
    bool NameOrNumber(std::wstring& name, WORD& number) {
        name.clear();
        number = 0;
        const WORD first = Word();
        if (first == 0xFFFF) {
            number = Word();
            return true;
        }
        for (WORD c = first; c != 0 && !Failed_; c = Word()) {
            name += static_cast<wchar_t>(c);
        }
        return false;
    }
    void Skip(DWORD bytes) {
        if (bytes > Size_ - At_) {
            Failed_ = true;
            At_ = Size_;
            return;
        }
        At_ += bytes;
    }
    void AlignDword() { Skip((4 - At_ % 4) % 4); }

private:
    void Copy(void* to, DWORD bytes) {
        if (bytes > Size_ - At_) {
            Failed_ = true;
            At_ = Size_;
            return;
        }
        std::memcpy(to, Data_ + At_, bytes);
        At_ += bytes;
    }

    const BYTE* Data_;
    DWORD Size_;
    DWORD At_ = 0;
    bool Failed_ = false;
};

} // namespace

DialogTemplate::DialogTemplate(HINSTANCE instance, int id) : Instance_(instance) {
    const HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(5));
    const HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (data) {
        Loaded_ = Read(static_cast<const BYTE*>(data), SizeofResource(instance, found));
    }
}

bool DialogTemplate::Read(const BYTE* data, DWORD size) {
    WordReader in(data, size);
    in.Word(); // version
    if (in.Word() != 0xFFFF) {
        return false; // a plain DIALOG: not written by this program
    }
    in.Dword(); // help id
    in.Dword(); // extended style
    const DWORD style = in.Dword();
    const WORD count = in.Word();
    in.Skip(4 * sizeof(short)); // the dialog's own rectangle
    std::wstring name;
    WORD number = 0;
    in.NameOrNumber(name, number); // menu
    in.NameOrNumber(name, number); // class
    in.NameOrNumber(name, number); // caption
    if (style & (DS_SETFONT | DS_SHELLFONT)) {
        in.Skip(2 * sizeof(WORD) + 2); // size, weight, italic, character set
        in.NameOrNumber(name, number);
    }
    for (WORD i = 0; i < count && !in.Failed(); ++i) {
        in.AlignDword();
        Item item;
        in.Dword(); // help id
        item.ExStyle = in.Dword();
        item.Style = in.Dword();
        item.Units.left = in.Short();
        item.Units.top = in.Short();
        item.Units.right = in.Short();
        item.Units.bottom = in.Short();
        item.Id = static_cast<int>(in.Dword());
        // The dialog manager's three-dimensional look: a sunken edge in place of a frame.
        if ((style & DS_3DLOOK) && (item.Style & WS_BORDER)) {
            item.Style &= ~static_cast<DWORD>(WS_BORDER);
            item.ExStyle |= WS_EX_CLIENTEDGE;
        }
        if (in.NameOrNumber(item.ClassName, number)) {
            const wchar_t* predefined = PredefinedClass(number);
            if (!predefined) {
                return false;
            }
            item.ClassName = predefined;
        }
        if (in.NameOrNumber(item.Text, number)) {
            return false; // a picture by number: none of this program's items has one
        }
        in.Skip(in.Word()); // creation data
        Items_.push_back(std::move(item));
    }
    return !in.Failed() && Items_.size() == count;
}

bool DialogTemplate::AddTo(HWND dialog, std::initializer_list<TabPlace> places) const {
    const auto font =
        reinterpret_cast<WPARAM>(reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)));
    HWND after = nullptr;
    for (const Item& item : Items_) {
        for (const TabPlace& place : places) {
            if (place.FirstId == item.Id) {
                after = GetDlgItem(dialog, place.AfterId);
            }
        }
        // The dialog manager's own arithmetic: each of the four numbers on its own.
        RECT pixels = item.Units;
        MapDialogRect(dialog, &pixels);
        const HWND control = CreateWindowExW(
            item.ExStyle | WS_EX_NOPARENTNOTIFY, item.ClassName.c_str(), item.Text.c_str(),
            item.Style | WS_CHILD, pixels.left, pixels.top, pixels.right, pixels.bottom, dialog,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.Id)), Instance_, nullptr);
        if (!control) {
            return false;
        }
        SendMessageW(control, WM_SETFONT, font, FALSE);
        SetWindowPos(control, after ? after : HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = control;
        // As in a template, the last default button is the dialog's default.
        if (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) {
            SendMessageW(dialog, DM_SETDEFID, static_cast<WPARAM>(item.Id), 0);
        }
    }
    return true;
}

} // namespace murvel
