// Byte-for-byte table lookups over rows of pixel bytes, the way the tone operations apply their
// per-byte tables; on processors with 64-byte byte permutes a whole table lookup is a handful of
// instructions per 64 bytes.
#pragma once

#include <array>
#include <cstdint>

namespace spotwise {

using ByteTable = std::array<std::uint8_t, 256>;

// p[i] = table[p[i]] for n bytes.
void lookUpRow(std::uint8_t* p, int n, const ByteTable& table);

// p[i] = tables[i % 3][p[i]] for the n bytes of a row of pixels (blue, green, red).
void lookUpPixelRow(std::uint8_t* p, int n, const std::array<ByteTable, 3>& tables);

}  // namespace spotwise
