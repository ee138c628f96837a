// The theme file's parser on any text: it must never crash, and whatever it accepts stays
// inside the file's rules (a size bound, font sizes 0 to 200).
#include <cstdint>
#include <string_view>

#include "skin/theme_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    const auto theme = spotwise::parseTheme(text);
    if (!theme) return 0;
    if (size > spotwise::kMaxThemeSize) __builtin_trap();
    for (const spotwise::WindowTheme* window : {&theme->main, &theme->overlay, &theme->picker}) {
        if (window->fontPixelSize < 0 || window->fontPixelSize > 200) __builtin_trap();
        for (const auto& colour : {window->background, window->text, window->buttonFace,
                                   window->buttonText, window->editBackground, window->editText})
            if (colour && *colour > 0xFFFFFF) __builtin_trap();
    }
    return 0;
}
