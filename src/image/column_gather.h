// The row step of nearest-neighbour scaling: destination pixel j of a row is source pixel
// column[j] of a source row. Built once per scaling, applied to every row.
#pragma once

#include <cstdint>
#include <vector>

namespace spotwise {

class ColumnGather {
  public:
    // `column` holds, for each destination pixel, its source pixel in 0..sourceWidth - 1.
    ColumnGather(std::vector<int> column, int sourceWidth);

    // Writes the 3 * column.size() pixel bytes of `to` and nothing beyond them; reads only the
    // 3 * sourceWidth pixel bytes of `from`.
    void gather(const std::uint8_t* from, std::uint8_t* to) const;

  private:
    std::vector<int> column_;
    int sourceWidth_;
    int fourByteEnd_ = 0;
    // Four destination pixels at a time where their source pixels lie within 16 bytes: one load
    // from byte `base` of the source row and one byte shuffle. Where they do not (shrinking),
    // but each pair of them does: two loads, the second from `secondBase`, two shuffles. Blocks
    // that cannot (a source span too wide, or a load or store that would leave its row) have a
    // negative base and are copied pixel by pixel.
    std::vector<int> blockBase_, secondBase_;
    std::vector<std::uint8_t> blockShuffle_, secondShuffle_;
    bool shuffles_ = false;
};

}  // namespace spotwise
