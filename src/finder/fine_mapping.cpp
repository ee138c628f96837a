#include "finder/fine_mapping.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

namespace spotwise::finder {

namespace {

constexpr std::int32_t kReach = 3;
constexpr std::int32_t kSpan = 2 * kReach + 1;
// Along a shorter side of the box, the fit keeps the scale it started from.
constexpr std::int32_t kShortestBaseline = 160;
// Games draw picture 2 at most this much larger or smaller; a fit beyond it has followed a pattern
// that repeats in the picture itself.
constexpr double kMostFittedScale = 0.01;

struct Shift {
    double dx = 0, dy = 0;
};

// Cost of every shift of the counterpart of a square patch around (cx, cy), judged by steps
// rather than values so that a brightness change between the copies does not count.
std::optional<Shift> bestShift(const ScreenGrey& s, const PairMapping& m, std::int32_t cx,
                               std::int32_t cy, std::int32_t half) {
    const std::int32_t sign = m.flips() ? -1 : 1;
    // Every point read, for every shift: picture 1's patch and the step right and down from each
    // of its points; picture 2's counterparts within kReach, and theirs. Any of them off the
    // screen and the patch measures nothing.
    const std::int32_t qxA = m.mapX(cx - half), qxB = m.mapX(cx + half);
    const std::int32_t qxLow = std::min(qxA, qxB) - kReach, qxHigh = std::max(qxA, qxB) + kReach;
    const std::int32_t qyLow = m.mapY(cy - half) - kReach, qyHigh = m.mapY(cy + half) + kReach;
    if (!s.inside(cx - half, cy - half) || !s.inside(cx + half + 1, cy + half + 1) ||
        !s.inside(qxLow - 1, qyLow) || !s.inside(qxHigh + 1, qyHigh + 1))
        return std::nullopt;
    // The steps, each worked out once rather than once per shift. Picture 2's are kept by the
    // picture-1 point they face at a shift of nothing: (x, y) meets them at (x + sign da, y + db)
    // under the shift (da, db), as mapX(x) + da = mapX(x + sign da).
    const std::int32_t side = 2 * half + 1, wide = side + 2 * kReach;
    std::vector<int> ownX(static_cast<std::size_t>(side * side)),
        ownY(static_cast<std::size_t>(side * side));
    std::vector<int> theirX(static_cast<std::size_t>(wide * wide)),
        theirY(static_cast<std::size_t>(wide * wide));
    for (std::int32_t j = 0; j < side; ++j)
        for (std::int32_t i = 0; i < side; ++i) {
            const std::int32_t x = cx - half + i, y = cy - half + j;
            const int p = s.at(x, y);
            const auto k = static_cast<std::size_t>(j) * static_cast<std::size_t>(side) +
                           static_cast<std::size_t>(i);
            ownX[k] = s.at(x + 1, y) - p;
            ownY[k] = s.at(x, y + 1) - p;
        }
    for (std::int32_t j = 0; j < wide; ++j)
        for (std::int32_t i = 0; i < wide; ++i) {
            const std::int32_t qx = m.mapX(cx - half - kReach + i);
            const std::int32_t qy = m.mapY(cy - half - kReach + j);
            const int q = s.at(qx, qy);
            const auto k = static_cast<std::size_t>(j) * static_cast<std::size_t>(wide) +
                           static_cast<std::size_t>(i);
            theirX[k] = s.at(qx + sign, qy) - q;
            theirY[k] = s.at(qx, qy + 1) - q;
        }
    std::array<std::int64_t, kSpan * kSpan> cost{};
    for (std::int32_t db = -kReach; db <= kReach; ++db)
        for (std::int32_t da = -kReach; da <= kReach; ++da) {
            std::int64_t sum = 0;
            for (std::int32_t j = 0; j < side; ++j) {
                const int* ox = ownX.data() + j * side;
                const int* oy = ownY.data() + j * side;
                const std::int32_t from = (j + kReach + db) * wide + kReach + sign * da;
                const int* tx = theirX.data() + from;
                const int* ty = theirY.data() + from;
                int row = 0;
                for (std::int32_t i = 0; i < side; ++i)
                    row += std::abs(ox[i] - tx[i]) + std::abs(oy[i] - ty[i]);
                sum += row;
            }
            const std::int32_t index = (db + kReach) * kSpan + da + kReach;
            cost[static_cast<std::size_t>(index)] = sum;
        }
    auto at = [&](std::int32_t da, std::int32_t db) {
        const std::int32_t index = (db + kReach) * kSpan + da + kReach;
        return static_cast<double>(cost[static_cast<std::size_t>(index)]);
    };
    std::int32_t bestA = 0, bestB = 0;
    for (std::int32_t db = -kReach; db <= kReach; ++db)
        for (std::int32_t da = -kReach; da <= kReach; ++da)
            if (at(da, db) < at(bestA, bestB)) {
                bestA = da;
                bestB = db;
            }
    // A patch without detail, or one whose best fit is hardly better than the rest (a repeated
    // pattern, a difference lying there), measures nothing.
    std::array<double, kSpan * kSpan> sorted{};
    for (std::size_t i = 0; i < sorted.size(); ++i) sorted[i] = static_cast<double>(cost[i]);
    std::nth_element(sorted.begin(), sorted.begin() + kSpan * kSpan / 2, sorted.end());
    const double median = sorted[kSpan * kSpan / 2];
    const double pixels = static_cast<double>((2 * half + 1) * (2 * half + 1));
    if (median < 4 * pixels || at(bestA, bestB) * 2 > median) return std::nullopt;
    // A fraction of a pixel from a parabola through the best and its neighbours.
    auto vertex = [](double before, double best, double after) {
        const double curve = before - 2 * best + after;
        return curve > 0 ? std::clamp(0.5 * (before - after) / curve, -0.5, 0.5) : 0.0;
    };
    Shift shift{static_cast<double>(bestA), static_cast<double>(bestB)};
    if (std::abs(bestA) < kReach)
        shift.dx += vertex(at(bestA - 1, bestB), at(bestA, bestB), at(bestA + 1, bestB));
    if (std::abs(bestB) < kReach)
        shift.dy += vertex(at(bestA, bestB - 1), at(bestA, bestB), at(bestA, bestB + 1));
    return shift;
}

// Where a place of picture 1 falls along one axis of the screen: the pixel at or before it, the
// share of the next pixel, and whether the pixels either side lie on the screen too.
struct Landing {
    std::int32_t pixel = 0;
    double next = 0, own = 1;  // own = 1 - next
    bool inside = false;
};

Landing landingAt(double f, std::int32_t size) {
    Landing l;
    l.pixel = floorOf(f);
    l.next = f - l.pixel;
    l.own = 1 - l.next;
    l.inside = l.pixel - 1 >= 0 && l.pixel - 1 < size && l.pixel + 2 >= 0 && l.pixel + 2 < size;
    return l;
}

// The greys of a pixel and of those to its right, below it, and below and to the right.
struct Square {
    int at = 0, right = 0, below = 0, belowRight = 0;
};

// The grey read between pixels where the mapping falls (bilinear), `square` reading the four
// pixels around it; both landings inside.
template <typename SquareAt>
double greyAt(const SquareAt& square, const Landing& x, const Landing& y) {
    const Square g = square(x.pixel, y.pixel);
    return y.own * (x.own * g.at + x.next * g.right) +
           y.next * (x.own * g.below + x.next * g.belowRight);
}

// Calls `f` with a reader of the greys of a pixel and those right of and below it: straight from
// the kept grey when the whole screen's is kept, so that a loop over many points need not ask for
// each.
template <typename F>
void withGreyReader(const ScreenGrey& s, F f) {
    if (const std::uint8_t* kept = s.keptRow(0)) {
        const auto width = static_cast<std::size_t>(s.width());
        f([kept, width](std::int32_t x, std::int32_t y) {
            const std::uint8_t* p =
                kept + static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x);
            return Square{p[0], p[1], p[width], p[width + 1]};
        });
    } else {
        f([&s](std::int32_t x, std::int32_t y) {
            return Square{s.at(x, y), s.at(x + 1, y), s.at(x, y + 1), s.at(x + 1, y + 1)};
        });
    }
}

// A point of picture 1 with its grey and the grey's slope each way. Points lie on a grid, and a
// point's counterpart along each axis depends on its column or row alone, so each column's and
// row's landing is worked out once rather than once per point.
struct Probe {
    std::size_t column = 0, row = 0;
    double grey = 0, gx = 0, gy = 0;
};

struct Probes {
    std::vector<double> xs, ys;  // each column's and row's place from the box's middle
    std::vector<Probe> points;
};

// The landing of each of `at` under `map`.
template <typename Map>
void land(const std::vector<double>& at, std::int32_t size, Map map, std::vector<Landing>& out) {
    out.resize(at.size());
    for (std::size_t i = 0; i < at.size(); ++i) out[i] = landingAt(map(at[i]), size);
}

// The median of `v`, whose order it changes.
double medianOf(std::vector<double>& v) {
    if (v.empty()) return 0;
    const auto middle = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), middle, v.end());
    return *middle;
}

// How far picture 2's greys under `m` lie from picture 1's, each point's share capped so that a
// difference counts as one miss: the lower, the better the mapping explains the pictures.
double misfit(const ScreenGrey& s, const FineMapping& m, const Probes& probes, double cx,
              double cy) {
    std::vector<Landing> columns, rows;
    land(
        probes.xs, s.width(), [&](double x) { return m.mapX(cx + x); }, columns);
    land(
        probes.ys, s.height(), [&](double y) { return m.mapY(cy + y); }, rows);
    std::vector<double> r;
    r.reserve(probes.points.size());
    withGreyReader(s, [&](const auto& grey) {
        for (const Probe& p : probes.points) {
            const Landing& x = columns[p.column];
            const Landing& y = rows[p.row];
            if (x.inside && y.inside) r.push_back(greyAt(grey, x, y) - p.grey);
        }
    });
    if (r.size() < probes.points.size() / 2) return std::numeric_limits<double>::max();
    const double offset = medianOf(r);
    double sum = 0;
    for (const double v : r) sum += std::min(std::abs(v - offset), 16.0);
    return sum / static_cast<double>(r.size());
}

// A round's residual at each point: picture 2's grey under the landings less picture 1's and less
// the brightness offset c; whether the point was seen (both landings on the screen; an unseen
// point's residual is 0), and the size of each seen point's.
struct Residuals {
    std::vector<double> r, sizes;
    std::vector<char> seen;
};

// A round's residuals under `columns` and `rows`, `grey` reading single pixels. Written through
// plain pointers: a store of a flag could otherwise be taken to change the vectors themselves, and
// their places read again for every point.
template <typename Grey>
void residualsOf(Grey grey, const Probes& probes, const std::vector<Landing>& columns,
                 const std::vector<Landing>& rows, double c, Residuals& out) {
    const std::size_t count = probes.points.size();
    out.r.resize(count);
    out.seen.resize(count);
    out.sizes.resize(count);
    const Probe* points = probes.points.data();
    const Landing* xs = columns.data();
    const Landing* ys = rows.data();
    double* r = out.r.data();
    char* seen = out.seen.data();
    double* sizes = out.sizes.data();
    std::size_t seenCount = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Probe& p = points[i];
        const Landing& x = xs[p.column];
        const Landing& y = ys[p.row];
        seen[i] = x.inside && y.inside;
        r[i] = seen[i] ? greyAt(grey, x, y) - p.grey - c : 0;
        if (seen[i]) sizes[seenCount++] = std::abs(r[i]);
    }
    out.sizes.resize(seenCount);
}

// The least-squares system of a round, a x = b, for the unknowns px, kx, py, ky and c. A point's
// row of the Jacobian is j = (gx, gx x, gy, gy y, -1); each product is added in the order
// w * j[m] * j[n], the weighted row worked out once per point. The products with c's -1 are exact
// negations, so c's row and column are sums of the same terms and are kept once.
struct Normal {
    std::array<std::array<double, 4>, 4> axes{};
    std::array<double, 4> withC{}, b{};
    double cc = 0, bc = 0;

    void add(double w, const std::array<double, 4>& j, double r) {
        for (std::size_t m = 0; m < 4; ++m) {
            const double wj = w * j[m];
            for (std::size_t n = 0; n < 4; ++n) axes[m][n] += wj * j[n];
            withC[m] -= wj;
            b[m] -= wj * r;
        }
        cc += w;
        bc -= -w * r;
    }
    std::array<std::array<double, 6>, 5> matrix() const {
        std::array<std::array<double, 6>, 5> a{};
        for (std::size_t m = 0; m < 4; ++m) {
            for (std::size_t n = 0; n < 4; ++n) a[m][n] = axes[m][n];
            a[m][4] = withC[m];
            a[4][m] = withC[m];
            a[m][5] = b[m];
        }
        a[4][4] = cc;
        a[4][5] = bc;
        return a;
    }
};

// The system of a round: each point seen with a residual within `bound` weighed down by it.
Normal normalOf(const Probes& probes, const Residuals& res, double bound, double kx, double ky) {
    const std::vector<double>& r = res.r;
    const std::vector<char>& seen = res.seen;
    Normal normal;
    for (std::size_t i = 0; i < probes.points.size(); ++i) {
        if (!seen[i] || std::abs(r[i]) >= bound) continue;
        const Probe& p = probes.points[i];
        const double u = 1 - (r[i] / bound) * (r[i] / bound);
        const double gx = p.gx / kx, gy = p.gy / ky;
        normal.add(u * u, {gx, gx * probes.xs[p.column], gy, gy * probes.ys[p.row]}, r[i]);
    }
    return normal;
}

// Solves a x = b for 5 unknowns by elimination with partial pivoting; false when singular.
bool solve5(std::array<std::array<double, 6>, 5> a, std::array<double, 5>& x) {
    constexpr int n = 5;
    for (int c = 0; c < n; ++c) {
        int pivot = c;
        for (int r = c + 1; r < n; ++r)
            if (std::abs(a[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]) >
                std::abs(a[static_cast<std::size_t>(pivot)][static_cast<std::size_t>(c)]))
                pivot = r;
        std::swap(a[static_cast<std::size_t>(c)], a[static_cast<std::size_t>(pivot)]);
        const double d = a[static_cast<std::size_t>(c)][static_cast<std::size_t>(c)];
        if (std::abs(d) < 1e-9) return false;
        for (int r = 0; r < n; ++r) {
            if (r == c) continue;
            const double f = a[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] / d;
            for (int k = c; k <= n; ++k)
                a[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)] -=
                    f * a[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)];
        }
    }
    for (int r = 0; r < n; ++r)
        x[static_cast<std::size_t>(r)] =
            a[static_cast<std::size_t>(r)][n] /
            a[static_cast<std::size_t>(r)][static_cast<std::size_t>(r)];
    return true;
}

// The mapping fitted to the whole box at once, from `start`: each axis's scale and offset and the
// brightness offset between the copies, by least squares on the greys (Gauss-Newton), with the
// points that do not fit (the differences) weighed down. A patch alone cannot tell a shift along
// a slanted edge from one across it; the whole box can, as every patch shares the two axes.
FineMapping fitOverBox(const ScreenGrey& s, const FineMapping& start, const PairBox& box) {
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    Probes probes;
    const std::int32_t stepX = std::max(box.width() / 96, 1),
                       stepY = std::max(box.height() / 72, 1);
    for (std::int32_t x = box.left + 2; x <= box.right - 2; x += stepX) probes.xs.push_back(x - cx);
    for (std::int32_t y = box.top + 2; y <= box.bottom - 2; y += stepY) probes.ys.push_back(y - cy);
    for (std::size_t row = 0; row < probes.ys.size(); ++row)
        for (std::size_t column = 0; column < probes.xs.size(); ++column) {
            const std::int32_t x = box.left + 2 + static_cast<std::int32_t>(column) * stepX;
            const std::int32_t y = box.top + 2 + static_cast<std::int32_t>(row) * stepY;
            if (!s.inside(x - 1, y - 1) || !s.inside(x + 1, y + 1)) continue;
            Probe p;
            p.column = column;
            p.row = row;
            p.grey = s.at(x, y);
            p.gx = (s.at(x + 1, y) - s.at(x - 1, y)) / 2.0;
            p.gy = (s.at(x, y + 1) - s.at(x, y - 1)) / 2.0;
            if (std::abs(p.gx) + std::abs(p.gy) < 1) continue;
            probes.points.push_back(p);
        }
    const std::size_t count = probes.points.size();
    if (count < 200) return start;
    // Centred: X2 = px + kx (x - cx), Y2 = py + ky (y - cy).
    double px = start.mapX(cx), kx = start.kx, py = start.mapY(cy), ky = start.ky, c = 0;
    std::vector<Landing> columns, rows;
    Residuals res;
    const double halfW = box.width() / 2.0, halfH = box.height() / 2.0;
    for (int round = 0; round < 12; ++round) {
        land(
            probes.xs, s.width(), [&](double x) { return px + kx * x; }, columns);
        land(
            probes.ys, s.height(), [&](double y) { return py + ky * y; }, rows);
        withGreyReader(s, [&](auto grey) { residualsOf(grey, probes, columns, rows, c, res); });
        if (res.sizes.size() < count / 2) return start;
        const double bound = 4.685 * std::max(3.0, 1.4826 * medianOf(res.sizes));
        const Normal normal = normalOf(probes, res, bound, kx, ky);
        std::array<std::array<double, 6>, 5> a = normal.matrix();
        // A scale read over a short stretch is poorly pinned down and is used far beyond it.
        for (const std::size_t frozen : {std::size_t{1}, std::size_t{3}}) {
            if ((frozen == 1 ? box.width() : box.height()) >= kShortestBaseline) continue;
            for (std::size_t m = 0; m < 6; ++m) a[frozen][m] = 0;
            for (std::size_t m = 0; m < 5; ++m) a[m][frozen] = 0;
            a[frozen][frozen] = 1;
        }
        std::array<double, 5> d{};
        if (!solve5(a, d) ||
            !std::all_of(d.begin(), d.end(), [](double v) { return std::isfinite(v); }))
            return start;
        // At most a pixel a round at the box's ends: beyond it the slopes say little.
        const double moveX = std::abs(d[0]) + std::abs(d[1]) * halfW;
        const double moveY = std::abs(d[2]) + std::abs(d[3]) * halfH;
        const double shrink =
            std::min({1.0, 1.0 / std::max(moveX, 1e-9), 1.0 / std::max(moveY, 1e-9)});
        px += shrink * d[0];
        kx += shrink * d[1];
        py += shrink * d[2];
        ky += shrink * d[3];
        c += shrink * d[4];
        if (moveX * shrink < 0.01 && moveY * shrink < 0.01) break;
    }
    if (std::abs(std::abs(kx) - 1) > kMostFittedScale || std::abs(ky - 1) > kMostFittedScale ||
        kx * start.kx <= 0)
        return start;
    FineMapping fitted;
    fitted.kx = kx;
    fitted.ox = px - kx * cx;
    fitted.ky = ky;
    fitted.oy = py - ky * cy;
    if (misfit(s, fitted, probes, cx, cy) >= misfit(s, start, probes, cx, cy)) return start;
    return fitted;
}

}  // namespace

FineMapping measureFineMapping(const ScreenGrey& s, const PairMapping& coarse, const PairBox& box) {
    FineMapping fine = FineMapping::of(coarse);
    const std::int32_t half = std::clamp(std::min(box.width(), box.height()) / 12, 6, 16);
    const std::int32_t midX = (box.left + box.right) / 2, midY = (box.top + box.bottom) / 2;
    const std::int32_t x1 = box.left + box.width() / 6, x2 = box.right - box.width() / 6;
    const std::int32_t y1 = box.top + box.height() / 6, y2 = box.bottom - box.height() / 6;
    const auto left = bestShift(s, coarse, x1, midY, half);
    const auto right = bestShift(s, coarse, x2, midY, half);
    const auto top = bestShift(s, coarse, midX, y1, half);
    const auto bottom = bestShift(s, coarse, midX, y2, half);
    const double sign = coarse.flips() ? -1.0 : 1.0;
    // Picture 2 is drawn at most a few percent larger or smaller: anything else is a bad reading.
    constexpr double kMostScale = 0.03;
    if (left && right && x2 > x1) {
        const double q1 = coarse.mapX(x1) + left->dx, q2 = coarse.mapX(x2) + right->dx;
        const double k = (q2 - q1) / (x2 - x1);
        if (std::abs(std::abs(k) - 1) <= kMostScale && k * sign > 0) {
            fine.kx = k;
            fine.ox = q1 - k * x1;
        }
    } else if (left || right) {
        fine.ox += (left ? left : right)->dx;
    }
    if (top && bottom && y2 > y1) {
        const double q1 = coarse.mapY(y1) + top->dy, q2 = coarse.mapY(y2) + bottom->dy;
        const double k = (q2 - q1) / (y2 - y1);
        if (std::abs(k - 1) <= kMostScale) {
            fine.ky = k;
            fine.oy = q1 - k * y1;
        }
    } else if (top || bottom) {
        fine.oy += (top ? top : bottom)->dy;
    }
    return fitOverBox(s, fine, box);
}

}  // namespace spotwise::finder
