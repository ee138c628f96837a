#include "platform/win32/look.h"

#include "platform/win32/wide_text.h"

namespace spotwise::win32 {

HFONT createDefaultFont() {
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
        font.lfWidth = 0;
    }
    font.lfUnderline = underline ? TRUE : FALSE;
    return CreateFontIndirectW(&font);
}

}  // namespace spotwise::win32
