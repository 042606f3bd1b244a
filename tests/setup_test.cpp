// Graphics start-up and the board geometry.
#include <gtest/gtest.h>

#include <vector>

#include "board/board.h"
#include "game/game.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "tests/still_backend.h"

namespace {

struct StartCase {
    int adapter;
    int result;
    bool graphics_on_view;
};

TEST(Setgraph, AcceptsOnlyEgaAndVga)
{
    const StartCase cases[] = {
        {9, 1, true},     // VGA
        {3, 1, true},     // EGA
        {1, -1, false},   // an adapter the game refuses: back in text mode
        {-1, -1, false},  // detection failed: the display was never touched
    };
    for (const auto& c : cases) {
        tp::testing::StillBackend adapter(c.adapter);
        tp::set_backend(&adapter);
        tp::reset_machine();
        EXPECT_EQ(tp::setgraph(), c.result) << "adapter " << c.adapter;
        EXPECT_EQ(tp::display().graphics, c.graphics_on_view) << "adapter " << c.adapter;
        tp::set_backend(nullptr);
    }
}

TEST(Setgraph, LeavesPageZeroActiveVisibleAndBlank)
{
    tp::testing::StillBackend adapter(9);
    tp::set_backend(&adapter);
    tp::reset_machine();
    ASSERT_EQ(tp::setgraph(), 1);
    EXPECT_EQ(tp::display().visual_page, 0);
    tp::putpixel(5, 5, 14);
    EXPECT_EQ(tp::display().pages[0][5 * tp::SCREEN_W + 5], 14);
    EXPECT_EQ(tp::getmaxx(), 639);
    EXPECT_EQ(tp::getmaxy(), 349);
    tp::set_backend(nullptr);
}

struct ScaleCase {
    int npegs;
    std::vector<int> xs;
};

TEST(Setscale, HolePositionsTruncateTheHalf)
{
    tp::testing::StillBackend adapter(9);
    tp::set_backend(&adapter);
    tp::reset_machine();
    tp::reset_state();
    ASSERT_EQ(tp::setgraph(), 1);
    const ScaleCase cases[] = {
        {3, {272, 303, 334}},
        {4, {257, 288, 319, 350}},
        {5, {242, 273, 304, 335, 366}},
        {6, {227, 258, 289, 320, 351, 382}},
    };
    for (const auto& c : cases) {
        tp::npegs = static_cast<std::int16_t>(c.npegs);
        tp::setscale();
        EXPECT_EQ(tp::peg_space, 31);
        EXPECT_EQ(tp::row_space, 23);
        EXPECT_EQ(tp::x_center, 319);
        for (int n = 1; n <= c.npegs; ++n) EXPECT_EQ(tp::x[n], c.xs[n - 1]) << c.npegs << " pegs, hole " << n;
        for (int r = 1; r <= 12; ++r) EXPECT_EQ(tp::y[r], 315 - 23 * (r - 1)) << "row " << r;
    }
    // Fewer positions later: the stale entries above npegs keep their values.
    tp::npegs = 3;
    tp::setscale();
    EXPECT_EQ(tp::x[4], 320);
    EXPECT_EQ(tp::x[6], 382);
    EXPECT_EQ(tp::message_x(), 319);
    EXPECT_EQ(tp::message_y(), 27);
    tp::set_backend(nullptr);
}

}  // namespace
