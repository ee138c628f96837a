// The byte array every picture, file and capture travels in.
#pragma once

#include <cstdint>
#include <vector>

namespace spotwise {

using Bytes = std::vector<std::uint8_t>;

}  // namespace spotwise
