// Rows of pixel bytes rearranged byte by byte: the tone operations' per-byte tables, and rows
// mirrored pixel by pixel. On processors with 64-byte byte permutes a whole table lookup, or the
// mirroring of 21 pixels, is a handful of instructions.
#pragma once

#include <array>
#include <cstdint>

namespace spotwise {

using ByteTable = std::array<std::uint8_t, 256>;

// Whether this processor has 64-byte byte permutes (and this build the code that uses them).
bool hasBytePermutes();

// p[i] = table[p[i]] for n bytes.
void lookUpRow(std::uint8_t* p, int n, const ByteTable& table);

// p[i] = tables[i % 3][p[i]] for the n bytes of a row of pixels (blue, green, red).
void lookUpPixelRow(std::uint8_t* p, int n, const std::array<ByteTable, 3>& tables);

// to holds the w pixels of from in reverse order; the two rows do not overlap.
void reversePixels(const std::uint8_t* from, std::uint8_t* to, int w);

}  // namespace spotwise
