// The graphics layer: its driver and font, modes and pages, lines, circles,
// flood fill and both fonts, checked pixel by pixel on the in-memory pages.
// Starting on each adapter: setup_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/testing/queue_backend.h"
#include "tests/board_reference.h"

namespace {

// Bounding box that extent returns and the tests compare whole; the defaulted == checks all four
// fields, and operator<< lets gtest print a Box when an EXPECT_EQ on two boxes fails.
struct Box {
    int x0, y0, x1, y1;  // inclusive; x0 > x1 when empty
    bool operator==(const Box&) const = default;
};

// Prints in the form "x 10..40 y 20..30" for Box{10, 20, 40, 30}, so failure messages show each
// axis as a range.
std::ostream& operator<<(std::ostream& out, const Box& b)
{
    return out << "x " << b.x0 << ".." << b.x1 << " y " << b.y0 << ".." << b.y1;
}

// Fixture for drawing tests: graphics_ is a member, so it is built before SetUp runs, and SetUp
// then stops the test if graphics mode is not on.
class Graphics : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tp::display().graphics); }
    // Raw bytes of page p, one byte per pixel in rows of SCREEN_W, so the tests address pixel (x,
    // y) as page(p)[y * SCREEN_W + x] without going through getpixel.
    static const unsigned char* page(int p) { return tp::display().pages[p]; }

    // Extent of every pixel of one colour on the active page (or of any
    // non-zero colour when colour is -1).
    static Box extent(int colour)
    {
        // Starts inverted so the first matching pixel sets all four bounds; if nothing matches, x1
        // stays -1, which the tests use to mean "no ink".
        Box b{tp::SCREEN_W, tp::SCREEN_H, -1, -1};
        for (int y = 0; y < tp::SCREEN_H; ++y)
            for (int x = 0; x < tp::SCREEN_W; ++x) {
                int c = tp::getpixel(x, y);
                // With colour -1 only zero pixels are skipped; otherwise every pixel not equal to
                // colour is. For example, a lone pixel of 9 at (3, 4) gives extent(9) == {3, 4, 3,
                // 4} and extent(2).x1 == -1.
                if (colour == -1 ? c == 0 : c != colour) continue;
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
        return b;
    }

    // Copies all SCREEN_W * SCREEN_H bytes of one page, so a whole page can be compared byte for
    // byte before and after a call.
    static std::vector<unsigned char> snapshot(int p) { return {page(p), page(p) + tp::SCREEN_W * tp::SCREEN_H}; }

    // Solid fill seeded at the top-left corner; the border colour argument is 15 when filling with
    // 0 and 0 otherwise, so it always differs from the fill colour.
    static void fill_page(int colour)
    {
        tp::setfillstyle(1, colour);
        tp::floodfill(0, 0, colour == 0 ? 15 : 0);
    }

    // Lives as long as the fixture, so each TEST_F gets its own and never shares one with the next
    // test.
    tp::testing::GraphicsStarted graphics_;
};

// Interior pixels of a radius-7 hole that must lie strictly inside its outline.
std::vector<std::pair<int, int>> hole_inner()
{
    std::vector<std::pair<int, int>> v;
    // The 9 by 5 block of offsets dx -4..4, dy -2..2, which is 45 points around the centre.
    for (int dx = -4; dx <= 4; ++dx)
        for (int dy = -2; dy <= 2; ++dy) v.emplace_back(dx, dy);
    // Five more points on each of the rows dy = -3 and dy = 3, narrower than the block because the
    // outline closes in there; 55 points in all.
    for (int dx = -2; dx <= 2; ++dx) {
        v.emplace_back(dx, -3);
        v.emplace_back(dx, 3);
    }
    return v;
}

// ---------------------------------------------------------------- start-up

TEST(GraphicsStart, RegistersOnlyTheBuiltInDriverAndFont)
{
    // Three bytes that are neither the built-in driver nor the font, so registration must refuse
    // them.
    static const unsigned char other[] = {1, 2, 3};
    // Only the built-in blobs register with a non-negative result; a null pointer, an unknown blob
    // and the driver passed as a font all return a negative code.
    EXPECT_GE(tp::registerbgidriver(tp::EGAVGA_driver), 0);
    EXPECT_GE(tp::registerbgifont(tp::triplex_font), 0);
    EXPECT_LT(tp::registerbgidriver(nullptr), 0);
    EXPECT_LT(tp::registerbgifont(nullptr), 0);
    EXPECT_LT(tp::registerbgidriver(other), 0);
    EXPECT_LT(tp::registerbgifont(tp::EGAVGA_driver), 0);
}

// ---------------------------------------------------------------- modes and pages

TEST_F(Graphics, SetgraphmodeClearsBothPagesAndResetsEveryDefault)
{
    // Leave every piece of state changed and both pages dirty.
    tp::setactivepage(1);
    tp::putpixel(3, 3, 9);
    tp::setactivepage(0);
    tp::putpixel(4, 4, 9);
    // Page 1 is shown and is also the active page, so setgraphmode has to reset both.
    tp::setvisualpage(1);
    tp::setactivepage(1);
    tp::setcolor(4);
    tp::setfillstyle(9, 2);
    tp::setlinestyle(0, 1, 3);
    tp::settextstyle(1, 0, 5);
    tp::settextjustify(1, 1);
    tp::moveto(100, 100);
    // Leaving graphics mode still reports the 640 by 350 limits through getmaxx and getmaxy.
    tp::restorecrtmode();
    EXPECT_FALSE(tp::display().graphics);
    EXPECT_EQ(tp::getmaxx(), 639);
    EXPECT_EQ(tp::getmaxy(), 349);

    // Must clear both pages, show page 0 again and put the current position back at (0, 0).
    tp::setgraphmode(1);
    EXPECT_TRUE(tp::display().graphics);
    EXPECT_EQ(tp::display().visual_page, 0);
    std::vector<unsigned char> blank(tp::SCREEN_W * tp::SCREEN_H, 0);
    EXPECT_EQ(snapshot(0), blank);
    EXPECT_EQ(snapshot(1), blank);
    EXPECT_EQ(tp::getx(), 0);
    EXPECT_EQ(tp::gety(), 0);

    // Drawing goes to page 0 in colour 15, solid 1-pixel lines, solid fill in 15.
    tp::rectangle(10, 10, 30, 20);
    // The top edge at y 10 is a single pixel with rows 9 and 11 empty, which shows that the
    // thickness of 3 set above is gone.
    EXPECT_EQ(page(0)[10 * tp::SCREEN_W + 20], 15);
    EXPECT_EQ(page(0)[9 * tp::SCREEN_W + 20], 0);
    EXPECT_EQ(page(0)[11 * tp::SCREEN_W + 20], 0);
    // Filling inside the rectangle with border 15 paints 15, which shows that the earlier style 9
    // in colour 2 is gone.
    tp::floodfill(20, 15, 15);
    EXPECT_EQ(tp::getpixel(20, 15), 15);
    EXPECT_EQ(tp::getpixel(21, 15), 15);

    // Text: 8x8 font at size 1, left and top, advancing.
    EXPECT_EQ(tp::textwidth("abc"), 24);
    EXPECT_EQ(tp::textheight("abc"), 8);
    tp::cleardevice();
    tp::moveto(50, 50);
    tp::outtext("HI");
    // Two cells advance from 50 by 16 to 66, which shows left-justified text after the reset.
    EXPECT_EQ(tp::getx(), 66);
    Box text = extent(15);
    EXPECT_EQ(text.x0, 50);
    EXPECT_EQ(text.y0, 50);
    // The ink stays inside the two cells, x 50..65 and y 50..57.
    EXPECT_LE(text.x1, 65);
    EXPECT_LE(text.y1, 57);
}

TEST_F(Graphics, PagesAreIndependentAndClosegraphShowsText)
{
    tp::setactivepage(1);
    tp::putpixel(5, 6, 12);
    // Moves the position away from the origin so the later check that cleardevice homes it means
    // something.
    tp::moveto(7, 8);
    EXPECT_EQ(page(1)[6 * tp::SCREEN_W + 5], 12);
    EXPECT_EQ(page(0)[6 * tp::SCREEN_W + 5], 0);
    EXPECT_EQ(tp::display().visual_page, 0) << "drawing on page 1 does not show it";

    // cleardevice clears the active page only and homes the position.
    tp::setactivepage(0);
    tp::putpixel(1, 1, 3);
    tp::setactivepage(1);
    // Clears page 1 only; the pixel set on page 0 just before must survive.
    tp::cleardevice();
    EXPECT_EQ(page(1)[6 * tp::SCREEN_W + 5], 0);
    EXPECT_EQ(page(0)[1 * tp::SCREEN_W + 1], 3);
    EXPECT_EQ(tp::getx(), 0);
    EXPECT_EQ(tp::gety(), 0);

    // The test expects showing a different page to change serial.
    std::uint64_t before = tp::display().serial;
    tp::setvisualpage(1);
    EXPECT_NE(tp::display().serial, before);
    EXPECT_EQ(tp::display().visual_page, 1);
    tp::closegraph();
    EXPECT_FALSE(tp::display().graphics);
}

TEST_F(Graphics, GetpixelReturnsEveryColourExactlyAndClips)
{
    // Writes each of the 16 colours side by side and reads each back unchanged.
    for (int c = 0; c < 16; ++c) tp::putpixel(100 + c, 100, c);
    for (int c = 0; c < 16; ++c) EXPECT_EQ(tp::getpixel(100 + c, 100), c);
    tp::cleardevice();
    // Each point is off the page by one pixel: x -1, x 640 (maximum 639) and y 350 (maximum 349).
    tp::putpixel(-1, 0, 5);
    tp::putpixel(640, 349, 5);
    tp::putpixel(0, 350, 5);
    // No pixel of colour 5 is anywhere on the page, so all three writes were dropped rather than
    // wrapped onto another row.
    EXPECT_EQ(extent(5).x1, -1) << "off-page pixels are dropped";
    EXPECT_EQ(tp::getpixel(-1, 0), 0);
    EXPECT_EQ(tp::getpixel(0, 350), 0);
}

// ---------------------------------------------------------------- lines

TEST_F(Graphics, LinesIncludeBothEndsAndAreClipped)
{
    tp::setcolor(2);
    // The run is 30 pixels across and 10 down, so the line steps once per column.
    tp::line(10, 20, 40, 30);
    EXPECT_EQ(tp::getpixel(10, 20), 2);
    EXPECT_EQ(tp::getpixel(40, 30), 2);
    // The box is exactly the two endpoints, so no pixel lands outside them.
    EXPECT_EQ(extent(2), (Box{10, 20, 40, 30}));
    // One pixel per column on a flat line.
    for (int x = 10; x <= 40; ++x) {
        int n = 0;
        for (int y = 15; y <= 35; ++y) n += tp::getpixel(x, y) == 2;
        EXPECT_EQ(n, 1) << "column " << x;
    }

    tp::setcolor(3);
    // Starts off the page; the part that is left runs along the diagonal through (0, 0) to (5, 5).
    tp::line(-20, -20, 5, 5);
    EXPECT_EQ(tp::getpixel(0, 0), 3);
    EXPECT_EQ(tp::getpixel(5, 5), 3);
    // Ends far beyond the page in both directions; the visible part must still be drawn edge to
    // edge.
    tp::line(-100000, 200, 100000, 200);  // far ends: clipped, no harm
    EXPECT_EQ(tp::getpixel(0, 200), 3);
    EXPECT_EQ(tp::getpixel(639, 200), 3);

    tp::moveto(300, 300);
    // lineto draws from the current position and then leaves it at the end point.
    tp::lineto(310, 300);
    EXPECT_EQ(tp::getx(), 310);
    EXPECT_EQ(tp::getpixel(300, 300), 3);
    EXPECT_EQ(tp::getpixel(310, 300), 3);
}

TEST_F(Graphics, ThickFrameAlongTheScreenEdgesIsCentredAndClipped)
{
    tp::setcolor(1);
    // Thickness 3 on solid lines; each line covers its path and one pixel to either side.
    tp::setlinestyle(0, 1, 3);
    tp::moveto(0, 0);
    // The three segments make the left, bottom and right edges; no line runs along the top row.
    tp::lineto(0, 349);
    tp::lineto(639, 349);
    tp::lineto(639, 0);
    // Half of each 3-pixel line falls off the page: two whole lines stay.
    for (int y = 0; y <= 349; ++y) {
        EXPECT_EQ(tp::getpixel(0, y), 1) << y;
        EXPECT_EQ(tp::getpixel(1, y), 1) << y;
        EXPECT_EQ(tp::getpixel(638, y), 1) << y;
        EXPECT_EQ(tp::getpixel(639, y), 1) << y;
    }
    for (int x = 0; x <= 639; ++x) {
        EXPECT_EQ(tp::getpixel(x, 349), 1) << x;
        EXPECT_EQ(tp::getpixel(x, 348), 1) << x;
    }
    // Column 2, column 637 and row 347 are one pixel beyond each line's half-width and must stay
    // blank, so the lines are exactly three wide and centred.
    for (int y = 0; y <= 346; ++y) {
        EXPECT_EQ(tp::getpixel(2, y), 0) << y;
        EXPECT_EQ(tp::getpixel(637, y), 0) << y;
    }
    for (int x = 2; x <= 637; ++x) EXPECT_EQ(tp::getpixel(x, 347), 0) << x;

    // In the open a thick line is three pixels across its path.
    tp::setcolor(4);
    tp::line(100, 100, 200, 100);
    // A horizontal line at y 100 widens to rows 99..101 but not past its ends at x 100 and 200.
    EXPECT_EQ(extent(4), (Box{100, 99, 200, 101}));
}

// ---------------------------------------------------------------- circles

TEST_F(Graphics, CirclesFollowTheAspectAndHoldAFill)
{
    struct Case {
        // For example 7 * 0.775 = 5.425 gives 5, and 20 * 0.775 = 15.5 gives 16.
        int r, ry;  // horizontal radius and r * 0.775 rounded
    } cases[] = {{7, 5}, {3, 2}, {20, 16}, {60, 47}, {150, 116}};
    const int cx = 320, cy = 175;
    for (const Case& c : cases) {
        tp::cleardevice();
        tp::setcolor(6);
        tp::circle(cx, cy, c.r);
        // The outline must span exactly r across and ry up and down from the centre.
        EXPECT_EQ(extent(6), (Box{cx - c.r, cy - c.ry, cx + c.r, cy + c.ry})) << "r " << c.r;
        // Compares each pixel of the right half with its mirror images across both axes, so the
        // shape is symmetric about both.
        for (int dy = -c.ry; dy <= c.ry; ++dy)
            for (int dx = 0; dx <= c.r; ++dx) {
                int here = tp::getpixel(cx + dx, cy + dy);
                EXPECT_EQ(here, tp::getpixel(cx - dx, cy + dy)) << "r " << c.r << " mirror x " << dx << "," << dy;
                EXPECT_EQ(here, tp::getpixel(cx + dx, cy - dy)) << "r " << c.r << " mirror y " << dx << "," << dy;
            }
        // Closed: a fill from the centre stays inside the bounding box.
        tp::setfillstyle(1, 2);
        // The inequalities are strict, so the fill reaches none of the four extreme outline pixels
        // and never leaves the box.
        tp::floodfill(cx, cy, 6);
        Box in = extent(2);
        EXPECT_GT(in.x0, cx - c.r) << "r " << c.r;
        EXPECT_LT(in.x1, cx + c.r) << "r " << c.r;
        EXPECT_GT(in.y0, cy - c.ry) << "r " << c.r;
        EXPECT_LT(in.y1, cy + c.ry) << "r " << c.r;
    }
}

TEST_F(Graphics, HoleOfRadiusSevenHasTheInteriorTheBoardNeeds)
{
    tp::setcolor(6);
    tp::circle(100, 100, 7);
    for (int sign : {-1, 1}) {
        // Walks outward from the centre along the row until the first set pixel; for radius 7 the
        // outline must be 6 to 8 pixels away on each side.
        int dist = 1;
        while (tp::getpixel(100 + sign * dist, 100) == 0) ++dist;
        EXPECT_GE(dist, 6);
        EXPECT_LE(dist, 8);
    }
    // Refilling a hole many times: it always reads back the last colour.
    for (int colour : {7, 4, 1, 14, 0, 15}) {
        tp::setfillstyle(1, colour);
        tp::floodfill(103, 103, 6);
        for (auto [dx, dy] : hole_inner()) EXPECT_EQ(tp::getpixel(100 + dx, 100 + dy), colour) << dx << "," << dy;
        // The pixel 8 rows above the centre lies beyond the outline's vertical radius of 5, so it
        // must stay 0.
        EXPECT_EQ(tp::getpixel(100, 92), 0) << "the fill stayed inside";
    }
}

// ---------------------------------------------------------------- flood fill

TEST_F(Graphics, FillSeededOnTheBorderChangesNothing)
{
    tp::setcolor(6);
    tp::rectangle(10, 10, 50, 50);
    tp::setfillstyle(1, 3);
    auto before = snapshot(0);
    // (10, 30) lies on the rectangle's left edge, which is the border colour, so the fill has
    // nothing to paint.
    tp::floodfill(10, 30, 6);
    EXPECT_EQ(snapshot(0), before);
    // A seed off the page leaves every pixel unchanged as well.
    tp::floodfill(-5, 30, 6);  // off the page
    EXPECT_EQ(snapshot(0), before);
}

TEST_F(Graphics, PatternFillInTheBorderColourCoversTheWholeArea)
{
    // An outline in 6 around a solid block of 2 with a 6-coloured hole outline
    // inside: the pattern paints 6 everywhere it can, and those pixels must not
    // stop the fill; the hole keeps its colour.
    tp::setcolor(6);
    // An outline from (20, 20) to (120, 80) filled solid in 2; the circle added afterwards spans x
    // 63..77 and y 45..55 inside it.
    tp::rectangle(20, 20, 120, 80);
    tp::setfillstyle(1, 2);
    tp::floodfill(50, 50, 6);
    tp::circle(70, 50, 7);
    tp::setfillstyle(9, 6);
    // Seeded at the inner bottom-left corner; the fill has to cross pixels the pattern has just
    // set to 6 without treating them as border.
    tp::floodfill(21, 79, 6);
    for (int y = 21; y <= 79; ++y)
        for (int x = 21; x <= 119; ++x) {
            // The skipped window is one pixel wider than the circle on each side.
            if (x >= 62 && x <= 78 && y >= 44 && y <= 56) continue;  // the hole and its outline
            ASSERT_EQ(tp::getpixel(x, y), ref::pattern9(x, y, 6)) << x << "," << y;
        }
    EXPECT_EQ(tp::getpixel(70, 50), 2) << "the hole's inside is not reached";
    EXPECT_EQ(tp::getpixel(19, 50), 0) << "nothing outside the outline";
    EXPECT_EQ(tp::getpixel(121, 50), 0);
}

TEST_F(Graphics, PatternIsFixedToTheScreenNotToTheSeed)
{
    tp::setfillstyle(9, 13);
    tp::floodfill(333, 177, 15);  // a blank page: everything is one area
    // The seed is at (333, 177), yet the top-left 16 by 16 block matches the reference pattern
    // computed from screen coordinates alone.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) EXPECT_EQ(tp::getpixel(x, y), ref::pattern9(x, y, 13)) << x << "," << y;
    EXPECT_EQ(tp::getpixel(0, 0), 13) << "bit 7 of row 0 is column 0";
    EXPECT_EQ(tp::getpixel(2, 0), 0);
    EXPECT_EQ(tp::getpixel(0, 1), 0);
    EXPECT_EQ(tp::getpixel(2, 1), 13);
}

TEST_F(Graphics, OutlinesTouchingOnlyAtCornersStillClose)
{
    // A diamond drawn like a score marker: four slanted lines.
    tp::setcolor(6);
    // The diamond's corners are (196, 100), (200, 103), (203, 100) and (200, 96); its slanted
    // sides meet only diagonally from pixel to pixel.
    tp::moveto(196, 100);
    tp::lineto(200, 103);
    tp::lineto(203, 100);
    tp::lineto(200, 96);
    tp::lineto(196, 100);
    // And a single diagonal line splitting a box in two.
    tp::rectangle(300, 50, 360, 110);
    // The diagonal runs through (x, x - 250), one pixel per column from (300, 50) to (360, 110).
    tp::line(300, 50, 360, 110);

    tp::setfillstyle(1, 14);
    tp::floodfill(200, 100, 6);
    EXPECT_EQ(tp::getpixel(200, 100), 14);
    EXPECT_EQ(tp::getpixel(199, 101), 14);
    // The fill covers only the columns between the left and right corners, 197..202.
    EXPECT_EQ(extent(14).x0, 197);
    EXPECT_EQ(extent(14).x1, 202);
    EXPECT_EQ(tp::getpixel(195, 100), 0);

    tp::setfillstyle(1, 11);
    // (340, 60) is above the diagonal, whose pixel in that column is (340, 90).
    tp::floodfill(340, 60, 6);  // above the diagonal
    EXPECT_EQ(tp::getpixel(359, 51), 11);
    EXPECT_EQ(tp::getpixel(301, 109), 0) << "leaked across the diagonal";
    // (330, 81) is one row below the diagonal's pixel (330, 80), so it stays 0 only if the fill
    // never steps between pixels that meet at a corner.
    EXPECT_EQ(tp::getpixel(330, 81), 0);
}

TEST_F(Graphics, FillReachesEveryCornerOfAComplexArea)
{
    // A comb of closed teeth: the open area winds around them and the fill
    // must find every bay; the teeth stay untouched.
    tp::setcolor(6);
    tp::rectangle(0, 0, 639, 349);
    // Teeth are closed boxes five columns wide every 10 columns from 20 to 610, with gaps such as
    // 25..29 between them.
    for (int x = 20; x < 620; x += 10) tp::rectangle(x, 20, x + 4, 330);
    // Lines down to y 200 inside every other gap split the top strip into pockets, so the fill has
    // to wind down and around through the gaps to reach each one.
    for (int x = 25; x < 620; x += 20) tp::line(x, 0, x, 200);
    tp::setfillstyle(1, 9);
    tp::floodfill(15, 340, 6);
    for (int x = 25; x < 620; x += 10) {
        // x + 2 is the middle of each gap: y 10 is in the top pockets and y 300 is in the gaps
        // near the bottom.
        EXPECT_EQ(tp::getpixel(x + 2, 10), 9) << "bay at " << x;
        EXPECT_EQ(tp::getpixel(x + 2, 300), 9) << "bay at " << x;
    }
    // x + 2 is inside each tooth, which the fill must not enter.
    for (int x = 20; x < 620; x += 10) EXPECT_EQ(tp::getpixel(x + 2, 100), 0) << "tooth at " << x;
}

TEST_F(Graphics, SettersRefuseWhatTheyDoNotKnowAndKeepTheirState)
{
    tp::setcolor(10);
    tp::setfillstyle(1, 3);
    // Thickness 3 with style 0; the refused calls below must leave it as it is.
    tp::setlinestyle(0, 0, 3);
    tp::settextjustify(1, 2);
    const std::function<void()> refused[] = {
        [] { tp::setfillstyle(13, 5); },
        [] { tp::setlinestyle(0, 0, 2); },
        [] { tp::settextjustify(2, 2); },  // right-justified text is not drawn
        [] { tp::settextjustify(0, 3); },
    };
    for (const auto& call : refused) {
        call();
        // A refused call leaves a negative code, and reading it resets graphresult to 0.
        EXPECT_LT(tp::graphresult(), 0);
        EXPECT_EQ(tp::graphresult(), 0) << "the error is reported once";
    }
    // Still a thick frame filled in 3, and text centred on its point.
    tp::rectangle(100, 100, 200, 150);
    // Fills with the solid 3 set before the refused setfillstyle(13, 5), with border 10.
    tp::floodfill(150, 125, 10);
    EXPECT_EQ(tp::getpixel(150, 99), 10);
    EXPECT_EQ(tp::getpixel(150, 125), 3);
    tp::cleardevice();
    tp::moveto(400, 200);
    tp::outtext("MM");
    // Centred text does not move the position. "MM" is 16 wide, so its left edge is 400 - 8 = 392.
    EXPECT_EQ(tp::getx(), 400);
    EXPECT_EQ(extent(10).x0, 392);
}

// ---------------------------------------------------------------- text

TEST_F(Graphics, BitmapTextJustificationAndAdvance)
{
    struct Case {
        int h, v;
        // "MWQgj" is 5 cells of 8, 40 wide; centred gives 300 - 20 = 280. v 1 gives 100 - 4 = 96,
        // and v 0 gives 93, which puts the cell's bottom row on y 100.
        int x0, y0;  // expected top-left of the 40x8 cell box at (300, 100)
        bool advances;
    } cases[] = {
        {0, 2, 300, 100, true}, {1, 2, 280, 100, false}, {0, 1, 300, 96, true},
        {1, 1, 280, 96, false}, {0, 0, 300, 93, true},   {1, 0, 280, 93, false},
    };
    for (const Case& c : cases) {
        tp::cleardevice();
        tp::setcolor(10);
        tp::settextjustify(c.h, c.v);
        tp::moveto(300, 100);
        tp::outtext("MWQgj");  // ink reaching the cell's edges and bottom row
        Box b = extent(10);
        EXPECT_GE(b.x0, c.x0) << c.h << "," << c.v;
        EXPECT_LE(b.x1, c.x0 + 39) << c.h << "," << c.v;
        // Together with the check above, this pins the left edge of the ink to within one pixel of
        // the expected box.
        EXPECT_LE(b.x0, c.x0 + 1) << c.h << "," << c.v;
        EXPECT_GE(b.y0, c.y0) << c.h << "," << c.v;
        EXPECT_LE(b.y1, c.y0 + 7) << c.h << "," << c.v;
        // Only left-justified text advances the position: 300 + 40 = 340.
        EXPECT_EQ(tp::getx(), c.advances ? 340 : 300) << c.h << "," << c.v;
    }
}

TEST_F(Graphics, CentredMessageSitsInItsCells)
{
    const std::string text = "Code solved!  Press any key to return to menu";
    // Half the width of 8-pixel cells, so the text's cells span 319 - half to 319 + half - 1.
    const int half = 4 * static_cast<int>(text.size());
    tp::setcolor(10);
    tp::moveto(319, 27);
    tp::settextjustify(1, 2);
    tp::outtext(text.c_str());
    Box b = extent(10);
    EXPECT_GE(b.x0, 319 - half);
    // The first and last glyphs may leave up to 7 blank columns in their cells, but the ink stays
    // inside the cells.
    EXPECT_LE(b.x0, 319 - half + 7);
    EXPECT_LE(b.x1, 319 + half - 1);
    EXPECT_GE(b.x1, 319 + half - 8);
    EXPECT_GE(b.y0, 27);
    EXPECT_LE(b.y1, 34);
}

TEST_F(Graphics, BitmapSizesScaleAndSizeZeroIsSizeOne)
{
    tp::setcolor(15);
    tp::settextstyle(0, 0, 1);
    tp::outtext("Ag");
    auto one = snapshot(0);
    tp::cleardevice();
    // Size 0 must draw the same pixels as size 1, and the position advances two cells to 16.
    tp::settextstyle(0, 0, 0);
    tp::outtext("Ag");
    EXPECT_EQ(snapshot(0), one);
    EXPECT_EQ(tp::getx(), 16);

    tp::cleardevice();
    tp::settextstyle(0, 0, 3);
    // Size 3 makes each cell 24 by 24: 2 * 8 * 3 = 48 wide.
    EXPECT_EQ(tp::textwidth("Ag"), 48);
    EXPECT_EQ(tp::textheight("Ag"), 24);
    tp::outtext("Ag");
    // Every pixel at size 3 is the size-1 pixel at (x/3, y/3).
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 48; ++x)
            ASSERT_EQ(tp::getpixel(x, y), one[(y / 3) * tp::SCREEN_W + x / 3]) << x << "," << y;
}

TEST_F(Graphics, RedrawingTextInTheBackgroundColourErasesIt)
{
    const struct {
        int font, size;
        const char* text;
    } cases[] = {{0, 1, "Terminate current game? (Y/N)"}, {1, 2, "Quiz 42, jolly!"}, {1, 7, "Rag"}};
    for (const auto& c : cases) {
        fill_page(7);
        tp::settextstyle(c.font, 0, c.size);
        tp::settextjustify(1, 2);
        tp::moveto(319, 27);
        tp::setcolor(10);
        tp::outtext(c.text);
        EXPECT_GT(extent(10).x1, 0) << c.text;
        tp::setcolor(7);
        // The same text in the background colour 7 must cover every pixel the first pass set, so
        // both passes draw the same pixel set.
        tp::outtext(c.text);
        Box left = extent(10);
        EXPECT_EQ(left.x1, -1) << c.text << ": pixels left behind";
    }
}

TEST_F(Graphics, StrokedNameFitsTheTitlePage)
{
    static const char* letters[] = {"T", "I", "N", "T", "P", "U", "Z", "Z", "L", "E", "R"};
    tp::settextstyle(1, 0, 7);
    tp::settextjustify(0, 2);
    tp::moveto(106, 63);
    int expected_x = 106;
    for (const char* l : letters) {
        // Read before cleardevice, which sends the position back to (0, 0).
        const int x0 = tp::getx();
        tp::cleardevice();
        tp::moveto(x0, 63);
        tp::setcolor(9);
        tp::outtext(l);
        // Adds up each letter's advance; the whole word's width must equal this sum at the end.
        expected_x += tp::textwidth(l);
        EXPECT_EQ(tp::getx(), expected_x) << l;
        Box b = extent(9);
        EXPECT_GE(b.x0, x0) << l;
        // All ink falls before the next letter's start.
        EXPECT_LT(b.x1, x0 + tp::textwidth(l)) << l << ": ink beyond the advance";
        EXPECT_GE(b.y0, 63) << l << ": capital tops on the line";
        EXPECT_LE(b.y0, 64) << l << ": capital tops on the line";
        EXPECT_GE(b.y1 - b.y0, 38) << l;
        EXPECT_LT(b.y1, 120) << l;
        // 'I' is the only letter allowed to be narrower than 20, and it still needs at least 2
        // columns.
        EXPECT_GE(b.x1 - b.x0, l[0] == 'I' ? 2 : 20) << l;
    }
    EXPECT_LE(expected_x, 530) << "room for the version inside the frame";
    // The width of the whole word equals the sum of its letters' widths, so no spacing is added
    // between letters.
    EXPECT_EQ(tp::textwidth("TINTPUZZLER"), expected_x - 106);
}

TEST_F(Graphics, StrokedFontCoversItsCharactersAtSmallSize)
{
    tp::settextstyle(1, 0, 2);
    tp::settextjustify(0, 2);
    const std::string caps = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::string all = caps + "abcdefghijklmnopqrstuvwxyz0123456789.,!?-():'=<>/";
    // Each character is drawn alone at (100, 100) on a cleared page.
    for (char ch : all) {
        const char s[2] = {ch, 0};
        tp::cleardevice();
        tp::moveto(100, 100);
        tp::setcolor(5);
        tp::outtext(s);
        Box b = extent(5);
        // The test stops if a character draws nothing, because the bounds below would be
        // meaningless for an empty box.
        ASSERT_GE(b.x1, b.x0) << "no ink for '" << ch << "'";
        EXPECT_LT(b.x1, 100 + tp::textwidth(s)) << ch;
        EXPECT_LT(b.y1, 100 + tp::textheight(s)) << ch;
        if (caps.find(ch) != std::string::npos) {
            // The board's name column: each capital in 48x34 from its origin.
            EXPECT_GE(b.x0, 100) << ch;
            EXPECT_LE(b.x0, 106) << ch;
            EXPECT_GE(b.y0, 100) << ch;
            EXPECT_LE(b.y0, 108) << ch;
            EXPECT_LE(b.x1, 147) << ch;
            EXPECT_LE(b.y1, 133) << ch;
            EXPECT_GE(b.y1 - b.y0, 10) << ch;
        }
    }
}

TEST_F(Graphics, StrokedTextJustifiesOnItsBox)
{
    tp::settextstyle(1, 0, 4);
    const char* text = "Tell";
    const int w = tp::textwidth(text), h = tp::textheight(text);
    struct Case {
        int hj, vj, left, top;
    } cases[] = {
        {1, 1, 320 - w / 2, 175 - h / 2},
        {1, 0, 320 - w / 2, 175 - h + 1},
    };
    for (const Case& c : cases) {
        tp::cleardevice();
        tp::settextjustify(c.hj, c.vj);
        tp::moveto(320, 175);
        tp::setcolor(3);
        tp::outtext(text);
        Box b = extent(3);
        EXPECT_GE(b.x0, c.left);
        EXPECT_LE(b.x0, c.left + 2);
        EXPECT_LE(b.x1, c.left + w - 1);
        // Bars reach the box's top row, stems (centred on their path) the next.
        EXPECT_GE(b.y0, c.top);
        EXPECT_LE(b.y0, c.top + 1);
        EXPECT_LE(b.y1, c.top + h - 1);
        // Both cases centre horizontally, so the position stays at 320.
        EXPECT_EQ(tp::getx(), 320) << "only left-justified text advances";
    }
}

}  // namespace
