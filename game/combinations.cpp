// The number of possible secret codes for the current settings, and the
// difficulty level that ranks it among the counts of every setting.
#include <cmath>

#include "game/rules.h"

namespace tp {

namespace {

// Every count a setting can produce, ascending; the index is the level.
// Entry 0 belongs to the three impossible settings.
// clang-format off
const std::uint32_t level[33] = {
    0,     24,    60,    64,    120,   125,   210,   216,   256,    336,   343,
    360,   512,   625,   720,   840,   1024,  1296,  1680,  2401,   2520,  3125,
    4096,  5040,  6720,  7776,  15625, 16807, 20160, 32768, 46656,  117649, 262144,
};
// clang-format on

constexpr int LAST_LEVEL = 32;

}  // namespace

std::uint32_t getcombinations()
{
    std::uint32_t total = 1;
    if (duplicate_colors == TRUE) {
        // Exact for every base and exponent in play (at most 8^6).
        total = static_cast<std::uint32_t>(std::pow(static_cast<double>(ncolors), static_cast<double>(npegs)));
    } else {
        // A zero factor appears once positions outnumber colours; the
        // negative factors after it keep the product at zero.
        std::int32_t product = 1;
        for (int n = 0; n <= npegs - 1; ++n) product *= ncolors - n;
        total = static_cast<std::uint32_t>(product);
    }
    return total;
}

int getlevel(std::uint32_t numcombs)
{
    int l = 0;
    while (l <= LAST_LEVEL && level[l] != numcombs) ++l;
    // A count that no setting produces has no rank: report it as level 0.
    if (l > LAST_LEVEL) l = 0;
    return l;
}

}  // namespace tp
