// The command line of spotwise-find:
//
//   spotwise-find SCREEN [--pair L1,T1,L2,T2,W,H[,mirrored]]
//
// SCREEN is a picture file; --pair gives the two pictures' top-left corners and their common
// size in screen pixels (and, with `mirrored`, that picture 2 is flipped left to right), so that
// they are not located.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace spotwise {

struct GivenPair {
    std::int32_t left1 = 0, top1 = 0, left2 = 0, top2 = 0, width = 0, height = 0;
    bool mirrored = false;
    bool operator==(const GivenPair&) const = default;
};

struct FindArguments {
    std::string screen;
    std::optional<GivenPair> pair;
    bool help = false;
};

// The arguments without the program name; a one-line message for a usage error.
std::variant<FindArguments, std::string> parseFindArguments(
    const std::vector<std::string>& arguments);

}  // namespace spotwise
