/*
 * Builds GDI fonts by filling a LOGFONTW and handing it to CreateFontIndirectW. createDefaultFont
 * first enumerates the installed faces to choose between the layout face and the system's own
 * fonts, while createFont copies an existing font's description and overrides parts of it. Both
 * return a new font object, which the caller has to release with DeleteObject.
 */
#include "platform/win32/look.h"

#include "platform/win32/wide_text.h"

namespace spotwise::win32 {

namespace {

// 宋体, by its code points so that every compiler reads the source alike.
constexpr wchar_t kLayoutFontFace[] = L"\u5B8B\u4F53";
constexpr int kLayoutFontPoints = 9;

int CALLBACK noteFontFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    // Zero ends the enumeration, since one match settles the question.
    return 0;
}

bool fontInstalled(const wchar_t* face) {
    LOGFONTW wanted{};
    // With this value the face is looked for in all character sets, not just one.
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(wanted.lfFaceName, face, LF_FACESIZE);
    HDC screen = GetDC(nullptr);
    if (!screen) return false;
    bool found = false;
    EnumFontFamiliesExW(screen, &wanted, noteFontFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

}  // namespace

HFONT createDefaultFont() {
    // The layouts were measured in 宋体 9 pt, which every Chinese system has; elsewhere the
    // system's message font stands in and the labels are fitted to it.
    if (fontInstalled(kLayoutFontFace)) {
        LOGFONTW font{};
        HDC screen = GetDC(nullptr);
        const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
        if (screen) ReleaseDC(nullptr, screen);
        // A negative height means character height without internal leading; at 96 dpi, 9 pt gives
        // -(9 * 96 / 72) = -12.
        font.lfHeight = -MulDiv(kLayoutFontPoints, dpi, 72);
        font.lfWeight = FW_NORMAL;
        font.lfCharSet = GB2312_CHARSET;
        lstrcpynW(font.lfFaceName, kLayoutFontFace, LF_FACESIZE);
        if (HFONT layoutFont = CreateFontIndirectW(&font)) return layoutFont;
    }
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        return CreateFontIndirectW(&metrics.lfMessageFont);
    LOGFONTW fallback{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(fallback), &fallback);
    return CreateFontIndirectW(&fallback);
}

HFONT createFont(HFONT base, const std::string& familyUtf8, int pixelSize, bool underline) {
    LOGFONTW font{};
    GetObjectW(base ? static_cast<HGDIOBJ>(base) : GetStockObject(DEFAULT_GUI_FONT), sizeof(font),
               &font);
    if (!familyUtf8.empty()) {
        const std::wstring family = utf8ToWide(familyUtf8);
        lstrcpynW(font.lfFaceName, family.c_str(), LF_FACESIZE);
        font.lfCharSet = GB2312_CHARSET;
    }
    if (pixelSize > 0) {
        font.lfHeight = -pixelSize;
        // Zero lets GDI pick the width that suits the new height; a width kept from `base` could
        // distort the glyphs.
        font.lfWidth = 0;
    }
    font.lfUnderline = underline ? TRUE : FALSE;
    return CreateFontIndirectW(&font);
}

}  // namespace spotwise::win32
