// The exact sides of picture 1: the outermost lines that are still the picture's own content.
#pragma once

#include <optional>

#include "finder/fine_mapping.h"

namespace spotwise::finder {

// The brightness that picture 2 adds to picture 1 (the median over `box`'s points with detail):
// games sometimes draw the second copy a little lighter or darker.
int brightnessOffset(const ScreenGrey& s, const FineMapping& m, const PairBox& box);

// Each side of `box` moved onto the outermost line of picture content: a line that matches its
// counterpart along most of the box and carries a photograph's detail (frames, plain and drawn
// backgrounds and gradients carry none), looked for inward from the side first when the side is
// not on content, then outward while content continues. Nothing when a side finds no content.
std::optional<PairBox> settleSides(const ScreenGrey& s, const FineMapping& m, int offset,
                                   PairBox box);

// Whether the picture clearly ends at `side` of `box` (0 left, 1 top, 2 right, 3 bottom): the
// lines 2 and 3 px beyond it lie on the screen, clear of picture 2, and are not content, and the
// line 3 px beyond differs from the side's own by more than a smooth picture's step. A backdrop
// that matches a copy of itself runs on to the screen's edge or into its copy instead.
bool endsAt(const ScreenGrey& s, const FineMapping& m, int offset, const PairBox& box, int side);
// Whether the picture clearly ends at every side of `box` (endsAt).
bool endsAllRound(const ScreenGrey& s, const FineMapping& m, int offset, const PairBox& box);

// Each side of `box` that does not end where it stands (endsAt) moved outward over further
// content lines, stepping over up to a few that are not, to where the picture does end; left
// where it stands when it reaches no such place. A smooth picture's side stops inside it where a
// line steps too far from the one inside it (the edge of a blurred petal, a streak). Beyond a
// dozen lines, the lines moved over must carry some texture, or be a deep part that matches
// throughout (a sky): a frame or a backdrop matching its copy's is neither.
PairBox extendToEnds(const ScreenGrey& s, const FineMapping& m, int offset, PairBox box);

// Each side of `box` moved in to a clear edge on the screen a few lines inside, when a line
// between the side and the edge does not match its counterpart and the line inside the edge
// does: a side jumps a few spoilt lines (a difference) when lines with detail lie beyond, and a
// blurred backdrop that matches its copy's on most of a few rows draws it out past the picture.
PairBox retractToEdges(const ScreenGrey& s, const FineMapping& m, int offset, PairBox box);

// Whether each side of `box`, or one of the two lines inside it, matches its counterpart along
// most of its length: a band of a picture taken under a placement a few lines off does not.
bool sidesMatch(const ScreenGrey& s, const FineMapping& m, int offset, const PairBox& box);

// Each side of `box` that does not end where it stands (endsAt) moved out to the first clear edge
// on the screen within two jumps' reach, when most of the lines it moves over match their
// counterparts, the last one too, whatever their texture: a dark sky or a row of a streak has
// none, and a difference along a side spoils a few lines.
PairBox reachClearEdges(const ScreenGrey& s, const FineMapping& m, int offset, PairBox box);

// Whether the picture plainly goes on beyond `side` of `box`: the three lines beyond it lie on the
// screen, clear of picture 2, and are content.
bool goesOn(const ScreenGrey& s, const FineMapping& m, int offset, const PairBox& box, int side);

// The share (in percent) of lines across `box`, rows and columns alike, that are content as the
// sides judge it: most of a picture's own lines are; a tiled or striped backdrop that matches a
// copy of itself is periodic along most of its lines, and is not.
int contentShare(const ScreenGrey& s, const FineMapping& m, int offset, const PairBox& box);

// The share (in percent) of `box`'s points, every other one along rows and columns, that match
// their counterparts, whatever their detail: a strip of picture does, a backdrop beside it that
// the placement does not repeat mostly does not.
int matchShare(const ScreenGrey& s, const FineMapping& m, int offset, const PairBox& box);

// Whether picture 2's box, as the mapping places it, keeps clear of picture 1's.
bool apart(const FineMapping& m, const PairBox& b);

}  // namespace spotwise::finder
