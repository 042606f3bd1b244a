// Starting graphics on each adapter detection can report, and the board
// geometry.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "board/board.h"
#include "game/state.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/testing/queue_backend.h"

namespace {

struct Adapter {
    const char* name;
    int found;           // what detection reports
    bool layer_starts;   // the graphics layer starts on it
    int setgraph;        // the game's verdict
    bool game_graphics;  // graphics on view once the game has decided
};

// Codes 9 and 3 are the only ones setgraph accepts; code 1 starts the graphics layer but is
// refused and ends back in text mode; -1 never starts the layer.
const Adapter adapters[] = {
    {"VGA", 9, true, 1, true},
    {"EGA", 3, true, 1, true},
    {"an adapter the game refuses: back in text mode", 1, true, -1, false},
    {"detection failed: the display was never touched", -1, false, -1, false},
};

// Google Test calls this to print a parameter, so failures show the adapter's name.
void PrintTo(const Adapter& a, std::ostream* out) { *out << a.name; }

class Start : public ::testing::TestWithParam<Adapter> {
protected:
    // Each instance builds its machine with its own detection result, so initgraph and setgraph
    // see that adapter.
    tp::testing::InstalledQueue machine{GetParam().found};
};

TEST_P(Start, InitgraphFollowsDetection)
{
    const Adapter& a = GetParam();
    tp::reset_graphics();
    int driver = 0, mode = 0;
    tp::initgraph(&driver, &mode, "");
    EXPECT_EQ(tp::graphresult() == 0, a.layer_starts) << a.name;
    // Reading graphresult clears it, so a second read gives 0 even after a failure.
    EXPECT_EQ(tp::graphresult(), 0) << "the error is reported once";
    EXPECT_EQ(tp::display().graphics, a.layer_starts) << a.name;
    if (a.layer_starts) {
        EXPECT_EQ(driver, a.found);
    }
}

TEST_P(Start, SetgraphAcceptsOnlyEgaAndVga)
{
    const Adapter& a = GetParam();
    tp::reset_machine();
    EXPECT_EQ(tp::setgraph(), a.setgraph) << a.name;
    EXPECT_EQ(tp::display().graphics, a.game_graphics) << a.name;
}

INSTANTIATE_TEST_SUITE_P(Adapters, Start, ::testing::ValuesIn(adapters), [](const auto& instance) {
    // Instance names become adapter9, adapter3, adapter1 and none, because the free-text names are
    // not valid test names.
    return instance.param.found < 0 ? std::string("none") : "adapter" + std::to_string(instance.param.found);
});

class Setgraph : public ::testing::Test {
protected:
    tp::testing::InstalledQueue machine;
    void SetUp() override
    {
        tp::reset_machine();
        tp::reset_state();
        // ASSERT ends the test early if the default adapter is refused, so no test body runs on a
        // text screen.
        ASSERT_EQ(tp::setgraph(), 1);
    }
};

TEST_F(Setgraph, LeavesPageZeroActiveVisibleAndBlank)
{
    EXPECT_EQ(tp::display().visual_page, 0);
    tp::putpixel(5, 5, 14);
    // Pages are stored row by row, SCREEN_W pixels a row, so pixel (5,5) sits at 5*SCREEN_W+5.
    EXPECT_EQ(tp::display().pages[0][5 * tp::SCREEN_W + 5], 14);
    EXPECT_EQ(tp::getmaxx(), 639);
    EXPECT_EQ(tp::getmaxy(), 349);
}

using Setscale = Setgraph;

struct ScaleCase {
    int npegs;
    std::vector<int> xs;
};

TEST_F(Setscale, HolePositionsTruncateTheHalf)
{
    // With 3 pegs the first hole is 319-1.5*31 = 272.5, truncated to 272; with 4 pegs it is
    // 319-2*31 = 257.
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
        // Rows climb 23 pixels from 315, so row 12 sits at 62.
        for (int r = 1; r <= 12; ++r) EXPECT_EQ(tp::y[r], 315 - 23 * (r - 1)) << "row " << r;
    }
    // Fewer positions later: the stale entries above npegs keep their values.
    tp::npegs = 3;
    tp::setscale();
    // These values are left from the 6-peg case, since setscale writes only holes 1 to npegs.
    EXPECT_EQ(tp::x[4], 320);
    EXPECT_EQ(tp::x[6], 382);
    EXPECT_EQ(tp::message_x(), 319);
    EXPECT_EQ(tp::message_y(), 27);
}

}  // namespace
