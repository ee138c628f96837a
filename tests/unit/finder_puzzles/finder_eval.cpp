// spotwise_finder_eval: the finder's figures on generated puzzles, beside the classic pipeline's
// on the same puzzles (when built with OpenCV).
//
//   spotwise_finder_eval [--seeds N] [--first SEED] [--screen WxH] [--photos DIR] [--save DIR]
//                        [--list] [--dump]
//
// WxH at least 400x300 (default 1920x1080); 100 seeds from 1 by default. --photos cuts the
// puzzles from every picture file in DIR instead of the packaged photographs (an acceptance set
// kept apart).
//
// Prints the located pairs, recall and false marks per puzzle, by kind of difference and by
// condition of picture 2. --list prints each puzzle's misses and false marks (the boxes found that
// match nothing); --dump prints every puzzle's outcome whole (the pair found and every box, with
// the pair located and given, and its time), to compare two builds of the finder line by line;
// --save writes each screen as DIR/puzzle-SEED.png.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "canvas_codecs.h"
#include "finder_on_puzzle.h"
#include "platform/codecs/picture_encoders.h"
#include "puzzle_generator.h"
#ifdef SPOTWISE_EVAL_CLASSIC
#include "classic_pipeline.h"
#endif

namespace {

using namespace spotwise::puzzles;

// Running sums over puzzles. The ratios are taken only when printed, so recall is pooled over
// differences and not averaged over puzzles: 1 of 2 found in one puzzle and 8 of 8 in another give
// 9/10 = 0.900, not 0.750.
struct Tally {
    std::int64_t puzzles = 0, located = 0, planted = 0, found = 0, falseMarks = 0;

    void add(const Puzzle& puzzle, const FinderOutcome& outcome) {
        ++puzzles;
        located += outcome.pairLocated ? 1 : 0;
        planted += static_cast<std::int64_t>(puzzle.differences.size());
        found += outcome.score.found();
        falseMarks += outcome.score.falseMarks;
    }
    std::string recall() const {
        char text[64];
        // A group of puzzles with nothing planted, such as the "no difference" row, has no recall;
        // the dash keeps it apart from a recall of 0 and avoids dividing by zero.
        if (planted == 0) return "-";
        std::snprintf(text, sizeof text, "%.3f (%lld/%lld)",
                      static_cast<double>(found) / static_cast<double>(planted),
                      static_cast<long long>(found), static_cast<long long>(planted));
        return text;
    }
    std::string falsePerPuzzle() const {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f",
                      puzzles ? static_cast<double>(falseMarks) / static_cast<double>(puzzles) : 0);
        return text;
    }
};

// Per kind, only the planted differences of that kind count (false marks are not per kind).
struct KindTally {
    std::int64_t planted = 0, found = 0;
};

// One method's results, printed as one column of the table. record() fills the tallies and timed()
// adds to the seconds, so both must be called for each puzzle or the time per puzzle comes out
// wrong.
struct Column {
    explicit Column(std::string n) : name(std::move(n)) {}
    std::string name;
    Tally all;
    std::map<std::string, Tally> byCondition;
    std::map<std::string, KindTally> byKind;
    double seconds = 0;
};

// The names overlap: a puzzle that is both mirrored and brighter is returned under both and
// counted in both rows, so the puzzle counts of the condition rows can add up to more than the
// total.
std::vector<std::string> conditionsOf(const Puzzle& p) {
    const PuzzleConditions& c = p.conditions;
    std::vector<std::string> names;
    if (c.offsetX != 0 || c.offsetY != 0) {
        // The cast drops the fraction, so only whole offsets equal their cast. Offsets of 1 and 0
        // are whole, while 0.5 and 0 are not; one fractional axis is enough for the half-pixel
        // row.
        const bool whole =
            c.offsetX == static_cast<int>(c.offsetX) && c.offsetY == static_cast<int>(c.offsetY);
        names.push_back(whole ? "1 px off" : "half a px off");
    }
    if (c.scale != 1) names.push_back("0.5 % larger");
    if (c.brighter) names.push_back("brighter");
    if (c.mirrored) names.push_back("mirrored");
    if (c.stacked) names.push_back("stacked");
    if (c.framed) names.push_back("framed");
    if (p.differences.empty()) names.push_back("no difference");
    // Looks only at what changes picture 2's pixels against picture 1's. Stacked, framed and "no
    // difference" puzzles can therefore be listed here as well.
    if (c.offsetX == 0 && c.offsetY == 0 && c.scale == 1 && c.brighter == 0 && !c.mirrored) {
        names.push_back("as picture 1");
    }
    return names;
}

// Files one outcome under the total, under each condition of the puzzle and under the kind of each
// planted difference. The outcome must come from this same puzzle, because plantedFound is read
// with the indices of puzzle.differences.
void record(Column& column, const Puzzle& puzzle, const FinderOutcome& outcome) {
    column.all.add(puzzle, outcome);
    for (const std::string& condition : conditionsOf(puzzle)) {
        column.byCondition[condition].add(puzzle, outcome);
    }
    for (std::size_t i = 0; i < puzzle.differences.size(); ++i) {
        KindTally& k = column.byKind[kindName(puzzle.differences[i].kind)];
        // Counted whether found or not, so a kind that was always missed still gets its row, with
        // a recall of 0.
        ++k.planted;
        k.found += outcome.score.plantedFound[i] ? 1 : 0;
    }
}

// Prints nothing for a puzzle that was located, with all differences found and no false marks. A
// pair that was not located doesn't end the listing: its misses and false marks follow.
void listOutcome(const char* who, const Puzzle& puzzle, const FinderOutcome& outcome) {
    if (!outcome.pairLocated) {
        const PuzzleRect &t1 = puzzle.picture1, &t2 = puzzle.picture2;
        const PuzzleRect &f1 = outcome.first, &f2 = outcome.second;
        std::printf("  seed %llu %s: pair not located: true %d,%d %d,%d %dx%d%s",
                    static_cast<unsigned long long>(puzzle.seed), who, t1.left, t1.top, t2.left,
                    t2.top, t1.width, t1.height, puzzle.conditions.mirrored ? " mirrored" : "");
        // Tells a pair reported in the wrong place from no pair at all; only the first has
        // rectangles worth printing.
        if (outcome.pairFound) {
            std::printf("; found %d,%d %d,%d %dx%d%s\n", f1.left, f1.top, f2.left, f2.top, f1.width,
                        f1.height, outcome.mirrored ? " mirrored" : "");
        } else {
            std::printf("; found none\n");
        }
    }
    for (std::size_t i = 0; i < puzzle.differences.size(); ++i) {
        if (outcome.score.plantedFound[i]) continue;
        const PuzzleRect& b = puzzle.differences[i].box;
        std::printf("  seed %llu %s: missed %s at %d,%d %dx%d\n",
                    static_cast<unsigned long long>(puzzle.seed), who,
                    kindName(puzzle.differences[i].kind), b.left, b.top, b.width, b.height);
    }
    if (outcome.score.falseMarks > 0) {
        std::printf("  seed %llu %s: %d false mark(s):",
                    static_cast<unsigned long long>(puzzle.seed), who, outcome.score.falseMarks);
        for (std::size_t i = 0; i < outcome.found.size(); ++i) {
            // foundMatched runs parallel to outcome.found, so what remains after this skip are the
            // boxes counted as false marks.
            if (outcome.score.foundMatched[i]) continue;
            const PuzzleRect& b = outcome.found[i];
            std::printf(" %d,%d %dx%d", b.left, b.top, b.width, b.height);
        }
        std::printf("\n");
    }
}

void dumpOutcome(const char* who, const Puzzle& puzzle, const FinderOutcome& outcome,
                 double seconds) {
    std::printf("seed %llu %s (%.1f ms):", static_cast<unsigned long long>(puzzle.seed), who,
                1000 * seconds);
    if (outcome.pairFound) {
        const PuzzleRect &f1 = outcome.first, &f2 = outcome.second;
        std::printf(" pair %d,%d %d,%d %dx%d%s;", f1.left, f1.top, f2.left, f2.top, f1.width,
                    f1.height, outcome.mirrored ? " mirrored" : "");
    }
    for (const PuzzleRect& b : outcome.found)
        std::printf(" %d,%d %dx%d", b.left, b.top, b.width, b.height);
    std::printf("\n");
}

// Needs at least one column, since the first one supplies the row names for both lower tables.
// That covers the others too, because kinds and conditions depend on the puzzle alone and main()
// records the same puzzles in each column.
void printTable(const std::vector<Column>& columns) {
    std::printf("%-22s", "");
    for (const Column& c : columns) std::printf(" | %-30s", c.name.c_str());
    std::printf("\n%-22s", "pairs located");
    for (const Column& c : columns) {
        std::printf(" | %-30s",
                    (std::to_string(c.all.located) + "/" + std::to_string(c.all.puzzles)).c_str());
    }
    std::printf("\n%-22s", "recall");
    for (const Column& c : columns) std::printf(" | %-30s", c.all.recall().c_str());
    std::printf("\n%-22s", "false marks / puzzle");
    for (const Column& c : columns) std::printf(" | %-30s", c.all.falsePerPuzzle().c_str());
    std::printf("\n%-22s", "ms / puzzle");
    for (const Column& c : columns) {
        // Seconds become milliseconds per puzzle: 2.5 s over 100 puzzles prints as 25.0.
        std::printf(" | %-30.1f",
                    c.all.puzzles ? 1000 * c.seconds / static_cast<double>(c.all.puzzles) : 0.0);
    }
    std::printf("\n\nrecall by kind\n");
    for (const auto& [kind, unused] : columns.front().byKind) {
        std::printf("%-22s", kind.c_str());
        for (const Column& c : columns) {
            const auto it = c.byKind.find(kind);
            // The columns are const, so a missing row is looked up with find() and shown as zeros;
            // operator[] would have to insert it.
            const KindTally k = it == c.byKind.end() ? KindTally{} : it->second;
            char text[64];
            std::snprintf(
                text, sizeof text, "%.3f (%lld/%lld)",
                k.planted ? static_cast<double>(k.found) / static_cast<double>(k.planted) : 0.0,
                static_cast<long long>(k.found), static_cast<long long>(k.planted));
            std::printf(" | %-30s", text);
        }
        std::printf("\n");
    }
    std::printf("\nby condition of picture 2 (recall; false marks / puzzle; puzzles)\n");
    for (const auto& [condition, unused] : columns.front().byCondition) {
        std::printf("%-22s", condition.c_str());
        for (const Column& c : columns) {
            const auto it = c.byCondition.find(condition);
            const Tally t = it == c.byCondition.end() ? Tally{} : it->second;
            std::printf(" | %-30s",
                        (t.recall() + "; " + t.falsePerPuzzle() + "; " + std::to_string(t.puzzles))
                            .c_str());
        }
        std::printf("\n");
    }
}

// Runs `run`, adding its time to the column's; `seconds`, when given, receives it too.
template <typename Run>
FinderOutcome timed(Column& column, Run run, double* seconds = nullptr) {
    const auto start = std::chrono::steady_clock::now();
    FinderOutcome outcome = run();
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    column.seconds += took;
    if (seconds != nullptr) *seconds = took;
    return outcome;
}

int usage() {
    std::fprintf(stderr,
                 "usage: spotwise_finder_eval [--seeds N] [--first SEED] [--screen WxH] "
                 "[--photos DIR] [--save DIR] [--list] [--dump]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t first = 1, count = 100;
    PuzzleOptions options;
    std::filesystem::path saveDir, photoDir;
    bool list = false, dump = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--seeds" && hasValue) {
            count = std::strtoull(argv[++i], nullptr, 10);
        } else if (a == "--first" && hasValue) {
            first = std::strtoull(argv[++i], nullptr, 10);
        } else if (a == "--screen" && hasValue &&
                   std::sscanf(argv[++i], "%dx%d", &options.screenWidth, &options.screenHeight) ==
                       2 &&
                   options.screenWidth >= 400 && options.screenHeight >= 300) {
        } else if (a == "--photos" && hasValue) {
            photoDir = argv[++i];
        } else if (a == "--save" && hasValue) {
            saveDir = argv[++i];
        } else if (a == "--list") {
            list = true;
        } else if (a == "--dump") {
            dump = true;
        } else {
            return usage();
        }
    }
    PhotoLibrary photos = photoDir.empty() ? PhotoLibrary() : PhotoLibrary::fromDirectory(photoDir);
    if (photos.count() == 0) {
        std::fprintf(stderr, "no photographs in %s\n", photoDir.c_str());
        return 3;
    }
    for (const auto& path : photos.missing()) {
        std::fprintf(stderr, "photograph missing: %s (scripts/setup-debian.sh installs it)\n",
                     path.c_str());
        return 3;
    }
    PuzzleGenerator generator(photos);
    std::vector<Column> columns{Column("ours (locate + find)"), Column("ours (pair given)")};
#ifdef SPOTWISE_EVAL_CLASSIC
    columns.push_back(Column("classic (pair given)"));
#endif
    for (std::uint64_t seed = first; seed < first + count; ++seed) {
        const Puzzle puzzle = generator.make(seed, options);
        if (!saveDir.empty()) {
            const spotwise::Bytes png = spotwise::encodePng(toPictureBytes(puzzle.screen));
            std::ofstream(saveDir / ("puzzle-" + std::to_string(seed) + ".png"), std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()),
                       static_cast<std::streamsize>(png.size()));
        }
        double oursSeconds = 0, givenSeconds = 0;
        const FinderOutcome ours = timed(
            columns[0], [&] { return runOurFinder(puzzle); }, &oursSeconds);
        record(columns[0], puzzle, ours);
        const FinderOutcome given = timed(
            columns[1], [&] { return runOurFinderOnGivenPair(puzzle); }, &givenSeconds);
        record(columns[1], puzzle, given);
        if (list) {
            listOutcome("ours", puzzle, ours);
            listOutcome("ours, pair given", puzzle, given);
        }
        if (dump) {
            dumpOutcome("ours", puzzle, ours, oursSeconds);
            dumpOutcome("ours, pair given", puzzle, given, givenSeconds);
        }
#ifdef SPOTWISE_EVAL_CLASSIC
        const FinderOutcome classic = timed(columns[2], [&] {
            FinderOutcome o;
            o.pairFound = o.pairLocated = true;
            o.found = classicOnGivenPair(puzzle);
            o.score = scoreDifferences(puzzle.differences, o.found);
            return o;
        });
        record(columns[2], puzzle, classic);
        if (list) listOutcome("classic", puzzle, classic);
#endif
    }
    std::printf("%llu puzzles, seeds %llu to %llu, screen %dx%d\n\n",
                static_cast<unsigned long long>(count), static_cast<unsigned long long>(first),
                static_cast<unsigned long long>(first + count - 1), options.screenWidth,
                options.screenHeight);
    printTable(columns);
    return 0;
}
