// The picture in the window: 4:3, letter-boxed, and sharp at any size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "game/run.h"
#include "platform/present/scaler.h"
#include "platform/render.h"
#include "platform/replay/replay.h"

namespace {

using tp::present::Box;
using tp::present::SharpScaler;

constexpr std::uint32_t BLACK = 0x000000, WHITE = 0xFFFFFF, OPAQUE = 0xFF000000;

struct Image {
    int w, h;
    std::vector<std::uint32_t> px;
    std::uint32_t at(int x, int y) const { return px[static_cast<std::size_t>(y) * w + x] & 0xFFFFFF; }
};

Image scaled(const std::vector<std::uint32_t>& src, int w, int h)
{
    SharpScaler s;
    s.set_target(w, h);
    // Stale garbage: every pixel must be written.
    Image out{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, 0x12345678)};
    s.scale(src.data(), out.px.data(), w * 4);
    return out;
}

TEST(Scaler, FitsTheLargestCentredFourByThreeBox)
{
    struct Case {
        int w, h;
        Box box;
    } const cases[] = {
        {640, 480, {0, 0, 640, 480}},
        {1920, 1080, {240, 0, 1440, 1080}},  // wide: bars left and right
        {800, 1000, {0, 200, 800, 600}},     // tall: bars above and below
        {961, 720, {0, 0, 960, 720}},        // an odd pixel to spare
        {1, 1, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        const Box b = tp::present::fit_4_3(c.w, c.h);
        EXPECT_EQ(b.x, c.box.x) << c.w << "x" << c.h;
        EXPECT_EQ(b.y, c.box.y) << c.w << "x" << c.h;
        EXPECT_EQ(b.w, c.box.w) << c.w << "x" << c.h;
        EXPECT_EQ(b.h, c.box.h) << c.w << "x" << c.h;
    }
}

TEST(Scaler, OpensAtAComfortableSizeOnTheScreen)
{
    struct Case {
        tp::present::Box usable, window;
    } const cases[] = {
        {{0, 0, 1280, 1024}, {160, 152, 960, 720}},
        {{0, 40, 1920, 1040}, {480, 200, 960, 720}},  // below a panel at the top
        {{0, 0, 3840, 2100}, {800, 210, 2240, 1680}},
        {{0, 0, 800, 600}, {80, 60, 640, 480}},    // never smaller than the PC's own picture
        {{0, 0, 700, 420}, {30, 0, 640, 420}},     // but no taller than the screen
        {{100, 0, 320, 200}, {100, 0, 640, 350}},  // the picture's own pixels, from the corner
    };
    for (const Case& c : cases) {
        const tp::present::Box w = tp::present::opening_window(c.usable);
        SCOPED_TRACE(testing::Message() << c.usable.w << "x" << c.usable.h);
        EXPECT_EQ(w.x, c.window.x);
        EXPECT_EQ(w.y, c.window.y);
        EXPECT_EQ(w.w, c.window.w);
        EXPECT_EQ(w.h, c.window.h);
    }
}

TEST(Scaler, ShrinksNoSmallerThanThePicturesOwnBox)
{
    struct Case {
        tp::present::Box usable;
        int w, h;
    } const cases[] = {
        {{0, 0, 1920, 1040}, 640, 480},
        {{0, 0, 640, 480}, 640, 480},
        {{0, 0, 800, 420}, 640, 420},  // a screen lower than the box: all of its height
        {{100, 0, 320, 200}, 320, 200},
    };
    for (const Case& c : cases) {
        const tp::present::Box least = tp::present::smallest_window(c.usable);
        SCOPED_TRACE(testing::Message() << c.usable.w << "x" << c.usable.h);
        EXPECT_EQ(least.w, c.w);
        EXPECT_EQ(least.h, c.h);
    }
}

TEST(Scaler, WholeMultipleWidthCopiesPixelsExactly)
{
    // Every column its own colour, every row alike.
    std::vector<std::uint32_t> src(SharpScaler::SRC_W * SharpScaler::SRC_H);
    for (int y = 0; y < SharpScaler::SRC_H; ++y)
        for (int x = 0; x < SharpScaler::SRC_W; ++x)
            src[y * SharpScaler::SRC_W + x] = static_cast<std::uint32_t>(x * 26183);
    for (int k : {1, 2, 3}) {
        const Image out = scaled(src, 640 * k, 480 * k);
        for (int y : {0, 1, 480 * k / 2, 480 * k - 1})
            for (int x = 0; x < out.w; ++x)
                ASSERT_EQ(out.at(x, y), src[x / k] & 0xFFFFFF) << "k " << k << " at " << x << "," << y;
    }
}

TEST(Scaler, StretchedLinesStaySharp)
{
    // Alternate black and white lines: the hardest case for blur.
    std::vector<std::uint32_t> src(SharpScaler::SRC_W * SharpScaler::SRC_H);
    for (int y = 0; y < SharpScaler::SRC_H; ++y)
        for (int x = 0; x < SharpScaler::SRC_W; ++x) src[y * SharpScaler::SRC_W + x] = y % 2 ? WHITE : BLACK;

    for (const int h : {720, 960, 1080, 1680}) {
        const int w = h * 4 / 3;
        const Image out = scaled(src, w, h);
        int seen = -1;  // last source line shown pure
        bool blended_before = false;
        for (int y = 0; y < h; ++y) {
            const std::uint32_t p = out.at(w / 2, y);
            ASSERT_EQ(out.at(0, y), p) << "rows are uniform";
            if (p == BLACK || p == WHITE) {
                const int line = p == WHITE ? 1 : 0;
                if (seen < 0 || seen % 2 != line) ++seen;
                blended_before = false;
            } else {
                EXPECT_FALSE(blended_before) << h << ": two blended rows in a row at " << y;
                blended_before = true;
            }
        }
        EXPECT_EQ(seen, SharpScaler::SRC_H - 1) << h << ": every line shows pure at least once, in order";
    }
}

TEST(Scaler, BarsAreBlackAndEveryPixelOpaque)
{
    const std::vector<std::uint32_t> src(SharpScaler::SRC_W * SharpScaler::SRC_H, WHITE);
    SharpScaler s;
    s.set_target(1000, 500);  // box 667x500 at x 166
    std::vector<std::uint32_t> out(1000 * 500, 0x12345678);
    s.scale(src.data(), out.data(), 1000 * 4);
    const Box b = s.box();
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 1000; ++x) {
            const bool inside = x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h;
            ASSERT_EQ(out[y * 1000 + x], OPAQUE | (inside ? WHITE : BLACK)) << x << "," << y;
        }
    // A wider pitch than the picture leaves the padding alone.
    std::vector<std::uint32_t> padded(700 * 480, 0x12345678);
    s.set_target(640, 480);
    s.scale(src.data(), padded.data(), 700 * 4);
    EXPECT_EQ(padded[639], OPAQUE | WHITE);
    EXPECT_EQ(padded[640], 0x12345678u);
}

// Heights of the alternating runs of two colours along a line of output
// pixels: a pure pixel counts whole for its run, a blended one counts its
// share for each of the two runs it joins. Uses the red channel, where the
// board's brown (0xAA) and black differ.
std::vector<double> run_heights(const std::vector<std::uint32_t>& line, int* blended_pairs)
{
    constexpr double LIT = 0xAA;
    std::vector<double> heights{0.0};
    bool lit = ((line.front() >> 16) & 0xFF) == 0xAA;
    bool last_blended = false;
    *blended_pairs = 0;
    for (const std::uint32_t p : line) {
        const double share = ((p >> 16) & 0xFF) / LIT;  // of the lit colour
        if (share == 1.0 || share == 0.0) {
            if ((share == 1.0) != lit) {
                heights.push_back(0.0);
                lit = !lit;
            }
            heights.back() += 1.0;
            last_blended = false;
        } else {
            heights.back() += lit ? share : 1.0 - share;
            heights.push_back(lit ? 1.0 - share : share);
            lit = !lit;
            if (last_blended) ++*blended_pairs;
            last_blended = true;
        }
    }
    // The runs at either end are cut by where the line was taken.
    heights.erase(heights.begin());
    heights.pop_back();
    return heights;
}

TEST(Scaler, BoardAt960x720HasNoBands)
{
    // The board's surface alternates brown and black from line to line, and
    // in pairs of columns: nearest neighbour would make some lines two
    // pixels high and some three.
    const tp::replay::Result r = tp::replay::run(tp::run_game, "<ENTER> S @shot board <ESC> y E");
    std::vector<std::uint32_t> picture(SharpScaler::SRC_W * SharpScaler::SRC_H);
    tp::render_display(r.shot("board").screen, picture.data());
    const Image out = scaled(picture, 960, 720);

    // Surface lines 40 to 337, seen down the column of source column 240
    // (left of the holes), which shows pure in output column 361.
    constexpr int TOP = 40, BOTTOM = 337, COLUMN = 361;
    std::vector<std::uint32_t> column;
    for (int y = static_cast<int>(std::ceil(TOP * 720.0 / 350)); y < (BOTTOM + 1) * 720 / 350; ++y)
        column.push_back(out.at(COLUMN, y));
    int blended_pairs = 0;
    const std::vector<double> lines = run_heights(column, &blended_pairs);
    EXPECT_GE(lines.size(), 290u);
    EXPECT_EQ(blended_pairs, 0) << "each seam blends one pixel at most";
    for (std::size_t i = 0; i < lines.size(); ++i)
        ASSERT_NEAR(lines[i], 720.0 / 350, 0.02) << "line " << i << " from the top of the surface";

    // Across a lit surface line where it shows pure: column pairs 3 pixels wide.
    int row = -1;
    for (int y = 200; y < 260 && row < 0; ++y)
        if (((out.at(COLUMN, y) >> 16) & 0xFF) == 0xAA) row = y;
    ASSERT_GE(row, 0);
    std::vector<std::uint32_t> across;
    for (int x = 232 * 3 / 2; x < 248 * 3 / 2; ++x) across.push_back(out.at(x, row));
    const std::vector<double> pairs = run_heights(across, &blended_pairs);
    EXPECT_EQ(blended_pairs, 0);
    ASSERT_GE(pairs.size(), 6u);
    for (double w : pairs) EXPECT_NEAR(w, 3.0, 0.02);
}

}  // namespace
