/*
 * Finds the fixed 5 by 7 pixel pattern of a readout character: digits by their offset into a
 * table, the four other characters through a switch. The returned pointers refer to constants, so
 * they stay valid for the whole run and the caller frees nothing.
 */
#include "picker/readout_glyphs.h"

namespace spotwise {

namespace {

// The order matters: readoutGlyph indexes this table by c - '0', so '7' must find its pattern at
// index 7.
constexpr Glyph kDigits[10] = {
    {0b01110, 0b10001, 0b10011, 0b10101, 0b11001, 0b10001, 0b01110},
    {0b00100, 0b01100, 0b00100, 0b00100, 0b00100, 0b00100, 0b01110},
    {0b01110, 0b10001, 0b00001, 0b00010, 0b00100, 0b01000, 0b11111},
    {0b11111, 0b00010, 0b00100, 0b00010, 0b00001, 0b10001, 0b01110},
    {0b00010, 0b00110, 0b01010, 0b10010, 0b11111, 0b00010, 0b00010},
    {0b11111, 0b10000, 0b11110, 0b00001, 0b00001, 0b10001, 0b01110},
    {0b00110, 0b01000, 0b10000, 0b11110, 0b10001, 0b10001, 0b01110},
    {0b11111, 0b00001, 0b00010, 0b00100, 0b01000, 0b01000, 0b01000},
    {0b01110, 0b10001, 0b10001, 0b01110, 0b10001, 0b10001, 0b01110},
    {0b01110, 0b10001, 0b10001, 0b01111, 0b00001, 0b00010, 0b01100},
};
constexpr Glyph kMinus = {0, 0, 0, 0b11111, 0, 0, 0};
constexpr Glyph kTimes = {0, 0, 0b10001, 0b01010, 0b00100, 0b01010, 0b10001};
constexpr Glyph kComma = {0, 0, 0, 0, 0b01100, 0b00100, 0b01000};
// A space has no lit pixels but still gets a pattern, which sets it apart from an unsupported
// character's nullptr.
constexpr Glyph kSpace = {};

}  // namespace

const Glyph* readoutGlyph(char c) {
    if (c >= '0' && c <= '9') return &kDigits[c - '0'];
    switch (c) {
        case '-':
            return &kMinus;
        case 'x':
            return &kTimes;
        case ',':
            return &kComma;
        case ' ':
            return &kSpace;
        default:
            return nullptr;
    }
}

}  // namespace spotwise
