// The two grey weightings as per-channel tables of the products, each rounded to double exactly
// as the direct formula rounds it and summed in the same order, so the results are identical.
#pragma once

#include <array>
#include <cstdint>

namespace spotwise {

struct GreyTables {
    std::array<double, 256> first, second, third;

    // trunc(w0 * first + w1 * second + w2 * third), summed left to right.
    int operator()(const std::uint8_t* p) const {
        return static_cast<int>(first[p[0]] + second[p[1]] + third[p[2]]);
    }
};

inline GreyTables makeGreyTables(double w0, double w1, double w2) {
    GreyTables t;
    for (int v = 0; v < 256; ++v) {
        t.first[v] = w0 * v;
        t.second[v] = w1 * v;
        t.third[v] = w2 * v;
    }
    return t;
}

// Luminance L, first byte (blue) weighted 0.299.
inline const GreyTables& luminanceTables() {
    static const GreyTables tables = makeGreyTables(0.299, 0.587, 0.114);
    return tables;
}

// Brightness G of a blue, green, red pixel.
inline const GreyTables& brightnessTables() {
    static const GreyTables tables = makeGreyTables(0.11, 0.59, 0.3);
    return tables;
}

}  // namespace spotwise
