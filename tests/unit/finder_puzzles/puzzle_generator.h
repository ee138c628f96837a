// Makes puzzles like the ones games show, from real photographs: two copies of a picture on a
// busy screen, side by side or stacked, with differences planted in them, each picture
// JPEG-compressed on its own, and picture 2 sometimes off by a fraction of a pixel, drawn a
// little larger, brighter or mirrored. The same seed always makes the same puzzle.
#pragma once

#include <cstdint>

#include "photo_library.h"
#include "puzzle.h"

namespace spotwise::puzzles {

struct PuzzleOptions {
    std::int32_t screenWidth = 1920;
    std::int32_t screenHeight = 1080;
};

class PuzzleGenerator {
  public:
    explicit PuzzleGenerator(PhotoLibrary& photos) : photos_(photos) {}

    // The screen must be at least 400 x 300 px, room for two pictures of at least 96 x 72 with
    // their frames and gap.
    Puzzle make(std::uint64_t seed, const PuzzleOptions& options = {});

  private:
    PhotoLibrary& photos_;
};

}  // namespace spotwise::puzzles
