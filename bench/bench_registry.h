// What the benchmark measures: our side of every operation, its peers (OpenCV, only in the
// benchmark built with it) and the memcpy floor, as sides that a pair runner alternates.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace spotwise::bench {

// One timed call, with the untimed work that must precede every call (reloading the picture an
// operation changes). `bytes`, when set, reports the size of what the call produced (encoders).
struct Side {
    std::function<void()> prepare;
    std::function<void()> run;
    std::function<double()> bytes;
};

enum class Family { Point, Geometry, Window, Effect, Codec };

struct OurOperation {
    std::string name;
    Family family;
    // Our side on a w x h picture.
    std::function<Side(int w, int h)> side;
};

const std::vector<OurOperation>& ourOperations();

// The floor every point operation is held against: one copy of the w x h picture's pixel bytes.
Side copyPixels(int w, int h);

// The peers of an operation on the 1920 x 1080 picture: none without OpenCV, several where the
// peer has more than one way to do the work (the faster counts).
std::vector<Side> peersOf(const std::string& operation);

// Whether this build has the peers at all.
bool havePeers();

// Registers pair/NAME for every operation (ours, its peers and memcpy alternated within every
// iteration) and sizes/NAME for those whose cost per pixel is followed over picture sizes.
void registerInterleavedPairs();

}  // namespace spotwise::bench
