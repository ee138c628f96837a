// One generated puzzle: a screenshot with two copies of a photograph, and the truth about it.
#pragma once

#include <cstdint>
#include <vector>

#include "puzzle_canvas.h"

namespace spotwise::puzzles {

enum class DifferenceKind {
    kPastedPatch,   // a piece of the picture pasted over another place
    kRecoloured,    // an area with its colours changed
    kErased,        // a detail painted over from its surroundings
    kFlippedPatch,  // a square turned over in place
    kDrawnShape,    // a shape drawn on the picture
    kTiny,          // a 5 to 9 px shape
    kSubtle,        // an area changed by 40 levels in one channel
};
inline constexpr int kDifferenceKindCount = 7;
const char* kindName(DifferenceKind kind);

struct PlantedDifference {
    DifferenceKind kind;
    // Picture-1 coordinates: the box of every pixel the difference changed.
    PuzzleRect box;
};

// How picture 2 is shown beside picture 1.
struct PuzzleConditions {
    bool stacked = false;   // picture 2 below picture 1 instead of to its right
    bool mirrored = false;  // picture 2 flipped left to right
    bool framed = false;    // each picture has a solid frame
    double offsetX = 0;     // picture 2's content moved by this much within its own box
    double offsetY = 0;
    double scale = 1;                         // picture 2 drawn this much larger
    std::int32_t brighter = 0;                // levels added to picture 2
    std::int32_t quality1 = 0, quality2 = 0;  // JPEG qualities
};

struct Puzzle {
    std::uint64_t seed = 0;
    Canvas screen;
    // Content edges in screen pixels. picture2 is larger than picture1 when drawn larger.
    PuzzleRect picture1, picture2;
    PuzzleConditions conditions;
    std::vector<PlantedDifference> differences;
};

}  // namespace spotwise::puzzles
