// The number of possible codes and the difficulty level for every setting.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/rules.h"

namespace {

// One row of the table: a setting, how many codes it allows, and the level getlevel gives that
// count.
struct SettingCase {
    int npegs;
    int ncolors;
    bool dup;
    // Unsigned 32 bits, since the largest count, 8^6 = 262144, needs more than 16.
    std::uint32_t count;
    // 0 for the three settings whose count is 0: without repeats, more positions than colours
    // leave no code, e.g. 5 positions from 4 colours.
    int level;
};

// All 40 settings, worked out by hand: c^p with repeats, c!/(c-p)! without.
// clang-format off
const SettingCase all_settings[] = {
    {3, 4, true, 64, 3},       {3, 5, true, 125, 5},      {3, 6, true, 216, 7},
    {3, 7, true, 343, 10},     {3, 8, true, 512, 12},     {4, 4, true, 256, 8},
    {4, 5, true, 625, 13},     {4, 6, true, 1296, 17},    {4, 7, true, 2401, 19},
    {4, 8, true, 4096, 22},    {5, 4, true, 1024, 16},    {5, 5, true, 3125, 21},
    {5, 6, true, 7776, 25},    {5, 7, true, 16807, 27},   {5, 8, true, 32768, 29},
    {6, 4, true, 4096, 22},    {6, 5, true, 15625, 26},   {6, 6, true, 46656, 30},
    {6, 7, true, 117649, 31},  {6, 8, true, 262144, 32},
    {3, 4, false, 24, 1},      {3, 5, false, 60, 2},      {3, 6, false, 120, 4},
    {3, 7, false, 210, 6},     {3, 8, false, 336, 9},     {4, 4, false, 24, 1},
    {4, 5, false, 120, 4},     {4, 6, false, 360, 11},    {4, 7, false, 840, 15},
    {4, 8, false, 1680, 18},   {5, 4, false, 0, 0},       {5, 5, false, 120, 4},
    {5, 6, false, 720, 14},    {5, 7, false, 2520, 20},   {5, 8, false, 6720, 24},
    {6, 4, false, 0, 0},       {6, 5, false, 0, 0},       {6, 6, false, 720, 14},
    {6, 7, false, 5040, 23},   {6, 8, false, 20160, 28},
};
// clang-format on

TEST(Combinations, EverySettingHasItsCountAndLevel)
{
    // Breaks the build if a row is added or dropped, keeping all 4 × 5 × 2 = 40 settings.
    static_assert(sizeof all_settings / sizeof all_settings[0] == 40);
    for (const auto& c : all_settings) {
        // The rules read these globals directly, so each row is installed before the calls.
        tp::npegs = static_cast<std::int16_t>(c.npegs);
        tp::ncolors = static_cast<std::int16_t>(c.ncolors);
        tp::duplicate_colors = c.dup ? tp::TRUE : tp::FALSE;
        const std::uint32_t count = tp::getcombinations();
        EXPECT_EQ(count, c.count) << c.npegs << " positions, " << c.ncolors << " colours, repeats " << c.dup;
        // Equal counts share a level: 4096 is level 22 both for 4 positions of 8 colours and for 6
        // of 4, and 24 is level 1 twice.
        EXPECT_EQ(tp::getlevel(count), c.level)
            << c.npegs << " positions, " << c.ncolors << " colours, repeats " << c.dup;
    }
    // The loop leaves the globals at the last row's setting; resetting the state keeps later tests
    // from inheriting it.
    tp::reset_state();
}

TEST(Combinations, CountsNoSettingProducesStopAtTheEndOfTheTable)
{
    // The search must stop at the last entry; such counts report level 0.
    for (std::uint32_t count : {1u, 23u, 25u, 262143u, 262145u, 4294967295u})
        EXPECT_EQ(tp::getlevel(count), 0) << count;
}

}  // namespace
