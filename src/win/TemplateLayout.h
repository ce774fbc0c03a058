#pragma once

#include <windows.h>

namespace murvel {

/**
 * Keeps the queue window's layout in the described pixels whatever face the system gave the
 * template: where the described face is missing (Wine, a Windows without Japanese faces) the
 * dialog units come out larger and the controls would reach past the window's fixed sizes.
 * Then every control is put where the described face would put it and gets the dialog's face
 * at a size whose letters fit the same units.
 */
class TemplateLayout final {
public:
    TemplateLayout() = default;
    ~TemplateLayout();
    TemplateLayout(const TemplateLayout&) = delete;
    TemplateLayout& operator=(const TemplateLayout&) = delete;

    /** Lays out dialog, made from the queue template; nothing to do with the described face. */
    void Apply(HWND dialog);
    /** Whether Apply had to move the controls. */
    bool Moved() const { return Font_ != nullptr; }

private:
    HFONT Font_ = nullptr;
};

} // namespace murvel
