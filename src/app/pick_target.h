// Which picture the open picker marks.
#pragma once

#include <cstdint>

namespace spotwise {

// The values are the ones the picker has always stored: 0 while it is closed.
enum class PickTarget : std::int32_t { None = 0, Picture1 = 1, Picture2 = 2 };

}  // namespace spotwise
