// Little-endian fields of picture file headers (BMP, icons, captures). A byte past the end of the
// array reads as 0, so a short array yields a field that later checks refuse, never a read out
// of bounds. Writes must lie inside the array.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/bytes.h"

namespace spotwise {

inline std::uint32_t le16(const Bytes& b, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 2; ++i)
        if (at + i < b.size()) v |= static_cast<std::uint32_t>(b[at + i]) << (8 * i);
    return v;
}

inline std::uint32_t le32(const Bytes& b, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        if (at + i < b.size()) v |= static_cast<std::uint32_t>(b[at + i]) << (8 * i);
    return v;
}

inline void putLe16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

inline void putLe32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace spotwise
