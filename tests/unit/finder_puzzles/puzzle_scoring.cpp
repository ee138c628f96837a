/*
 * Scores found boxes against planted ones and checks where a finder placed the two pictures. One
 * overlap measure and one threshold serve both the single-pair test and the full scoring, so the
 * two agree on what can match. The full scoring lists every pair that could match, then hands out
 * matches from the best overlap down.
 */
#include "puzzle_scoring.h"

#include <algorithm>
#include <cstdlib>

namespace spotwise::puzzles {
namespace {

// Intersection over union of the grown boxes. A 5 x 5 box centred in a 9 x 9 one grows to 81 px
// inside 169 px, giving 0.48. Boxes 4 px apart only touch once grown and give 0. Products are
// 64-bit so that large boxes do not overflow.
double overlap(PuzzleRect a, PuzzleRect b) {
    const auto grow = [](PuzzleRect r) {
        return PuzzleRect{r.left - 2, r.top - 2, r.width + 4, r.height + 4};
    };
    a = grow(a);
    b = grow(b);
    const std::int64_t w = std::min(a.right(), b.right()) - std::max(a.left, b.left);
    const std::int64_t h = std::min(a.bottom(), b.bottom()) - std::max(a.top, b.top);
    if (w <= 0 || h <= 0) return 0;
    const std::int64_t common = w * h;
    const std::int64_t all =
        std::int64_t{a.width} * a.height + std::int64_t{b.width} * b.height - common;
    return static_cast<double>(common) / static_cast<double>(all);
}

constexpr double kMatchingOverlap = 0.25;

bool near(std::int32_t found, std::int32_t truth, std::int32_t slack) {
    return std::abs(found - truth) <= slack;
}

}  // namespace

// Judges one pair alone; the one-to-one rule applies only in scoreDifferences.
bool boxesMatch(PuzzleRect found, PuzzleRect planted) {
    return overlap(found, planted) >= kMatchingOverlap;
}

std::int32_t PuzzleScore::found() const {
    return static_cast<std::int32_t>(std::count(plantedFound.begin(), plantedFound.end(), true));
}

PuzzleScore scoreDifferences(const std::vector<PlantedDifference>& planted,
                             const std::vector<PuzzleRect>& found) {
    struct Candidate {
        double overlap;
        std::size_t plantedIndex, foundIndex;
    };
    std::vector<Candidate> candidates;
    for (std::size_t p = 0; p < planted.size(); ++p) {
        for (std::size_t f = 0; f < found.size(); ++f) {
            const double o = overlap(found[f], planted[p].box);
            if (o >= kMatchingOverlap) candidates.push_back({o, p, f});
        }
    }
    // The stable sort keeps equal overlaps in planted, then found order, so ties resolve the same
    // way every time.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.overlap > b.overlap; });
    PuzzleScore score;
    score.plantedFound.assign(planted.size(), false);
    score.foundMatched.assign(found.size(), false);
    for (const Candidate& c : candidates) {
        // Either side may already be taken by a better overlap; the other stays free for a later
        // candidate.
        if (score.plantedFound[c.plantedIndex] || score.foundMatched[c.foundIndex]) continue;
        score.plantedFound[c.plantedIndex] = true;
        score.foundMatched[c.foundIndex] = true;
    }
    score.falseMarks = static_cast<std::int32_t>(
        std::count(score.foundMatched.begin(), score.foundMatched.end(), false));
    return score;
}

bool pairLocated(const Puzzle& puzzle, PuzzleRect first, PuzzleRect second, bool mirrored) {
    const PuzzleRect& p1 = puzzle.picture1;
    const PuzzleRect& p2 = puzzle.picture2;
    if (mirrored != puzzle.conditions.mirrored) return false;
    const bool firstRight = near(first.left, p1.left, 1) && near(first.top, p1.top, 1) &&
                            near(first.right(), p1.right(), 1) &&
                            near(first.bottom(), p1.bottom(), 1);
    // If picture 1 is 600 px wide and picture 2 is 603, each vertical edge of the second box may
    // be off by 4 px.
    const std::int32_t slackX = 1 + std::abs(p2.width - p1.width);
    const std::int32_t slackY = 1 + std::abs(p2.height - p1.height);
    const bool secondRight =
        near(second.left, p2.left, slackX) && near(second.top, p2.top, slackY) &&
        near(second.right(), p2.right(), slackX) && near(second.bottom(), p2.bottom(), slackY);
    return firstRight && secondRight;
}

}  // namespace spotwise::puzzles
