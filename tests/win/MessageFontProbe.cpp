// Prints the family of the font message boxes draw in, and how many characters of the
// program's Japanese messages it lacks: "FAMILY MISSING". A family without them shows empty
// boxes in place of the text.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

int main() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        return 1;
    }
    const HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    const HDC dc = CreateCompatibleDC(nullptr);
    if (!font || !dc) {
        return 1;
    }
    SelectObject(dc, font);
    // The face name asked for may be a substitute's; the outline metrics name the font drawn.
    std::vector<char> outline(GetOutlineTextMetricsW(dc, 0, nullptr));
    std::wstring family = L"(no outline font)";
    if (!outline.empty()) {
        auto* otm = reinterpret_cast<OUTLINETEXTMETRICW*>(outline.data());
        if (GetOutlineTextMetricsW(dc, static_cast<UINT>(outline.size()), otm)) {
            family = reinterpret_cast<const wchar_t*>(
                outline.data() + reinterpret_cast<std::size_t>(otm->otmpFamilyName));
        }
    }
    // A full queue, a refused Apply and the exit question.
    const std::wstring text =
        L"最大数登録されています。整数を入力してください。タスク一覧を保存できません。終了する戻る";
    std::vector<WORD> glyphs(text.size());
    int missing = -1;
    if (GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                         GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR) {
        missing = 0;
        for (const WORD glyph : glyphs) {
            missing += glyph == 0xffff ? 1 : 0;
        }
    }
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, family.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(size > 0 ? size : 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, family.c_str(), -1, utf8.data(), size, nullptr, nullptr);
    std::printf("%s %d\n", utf8.c_str(), missing);
    DeleteDC(dc);
    DeleteObject(font);
    return 0;
}
