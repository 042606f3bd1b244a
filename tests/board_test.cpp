// The empty board of a new game, the notice while it is drawn, and the title
// page, read from replay shots.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/board_support.h"

namespace {

using namespace boardtest;

// Problems found in a picture, a few kept per kind.
struct Problems {
    // Keyed by kind, so text() lists the kinds in std::map's sorted order, and a run with the same
    // faults always prints the same message.
    std::map<std::string, std::vector<std::string>> items;
    // Only the first three problems of a kind, in scan order, are kept; later ones are dropped
    // without notice, so a wholly broken outline still gives a short failure line.
    void add(const std::string& kind, const std::string& what)
    {
        auto& v = items[kind];
        if (v.size() < 3) v.push_back(what);
    }
    // Adds nothing when the pixel matches, so a correct picture leaves items empty and text()
    // returns the empty string the tests compare against.
    void expect(int x, int y, int got, int want, const std::string& kind)
    {
        if (got != want)
            add(kind, "(" + std::to_string(x) + "," + std::to_string(y) + ") is " + std::to_string(got) +
                          ", expected " + std::to_string(want));
    }
    // One line per kind, as "kind: (x,y) is got, expected want;" repeated at most three times.
    std::string text() const
    {
        std::string s;
        for (const auto& [kind, v] : items) {
            s += kind + ":";
            for (const auto& w : v) s += " " + w + ";";
            s += "\n";
        }
        return s;
    }
};

// Inclusive on all four edges, the same convention as Rect's use in the support header.
bool inside(int x, int y, Rect r) { return r.x0 <= x && x <= r.x1 && r.y0 <= y && y <= r.y1; }

// Boxes round the holes and diamonds, where the surface pattern stops.
std::vector<Rect> hole_and_diamond_boxes(const Geom& g)
{
    // Hole boxes run 8 across and 7 down from each centre, just wider than the radius-7 outline.
    // Diamond boxes run 5 left and up but 4 right and down, covering the tips checked at -4 and
    // +3.
    std::vector<Rect> boxes;
    for (int r = 1; r <= 12; ++r) {
        for (int n = 1; n <= g.npegs; ++n) boxes.push_back({g.x[n] - 8, g.y[r] - 7, g.x[n] + 8, g.y[r] + 7});
        // One diamond per position, k from 0; even k is the lower one and odd k the upper one of
        // the same column.
        for (int k = 0; k < g.npegs; ++k)
            boxes.push_back({g.diamond_x(k) - 5, g.diamond_y(r, k) - 5, g.diamond_x(k) + 4, g.diamond_y(r, k) + 4});
    }
    return boxes;
}

// Hole (1,1) is expected to carry the cursor, as on a freshly drawn board. ncolors sets how many
// legend lines must be present.
Problems board_problems(const Page& p, const Geom& g, int ncolors)
{
    Problems probs;

    // With 4 positions, left = 257 - 31 = 226 and right = (257 + 3·31) + 62 = 412; top and bottom
    // are fixed at 39 and 338.
    for (int x = g.left; x <= g.right; ++x) {
        probs.expect(x, g.top, p.at(x, g.top), BOARD, "outline");
        probs.expect(x, g.bottom, p.at(x, g.bottom), BOARD, "outline");
    }
    for (int y = g.top; y <= g.bottom; ++y) {
        probs.expect(g.left, y, p.at(g.left, y), BOARD, "outline");
        probs.expect(g.right, y, p.at(g.right, y), BOARD, "outline");
    }

    for (int r = 1; r <= 12; ++r) {
        for (int n = 1; n <= g.npegs; ++n) {
            const int cx = g.x[n], cy = g.y[r];
            // The only cursor on a new board, matching the cursor_problem check made in the test
            // below.
            const bool cursor = r == 1 && n == 1;
            for (int dx = -4; dx <= 4; ++dx)
                for (int dy = -2; dy <= 2; ++dy) {
                    // The 9-by-5 window holds the horizontal arm (dx -3..3 on dy 0) and part of
                    // the vertical arm (dx 0, dy -2..2). dx = ±4 on the centre line must be
                    // background.
                    const bool on_plus = cursor && (dx == 0 || dy == 0) && dx >= -3 && dx <= 3;
                    probs.expect(cx + dx, cy + dy, p.at(cx + dx, cy + dy), on_plus ? CURSOR : BACK, "hole inside");
                }
            // The outline crosses the centre line where a circle of radius 7 lies.
            for (int sign : {-1, 1}) {
                // The walk starts at 4, just past the interior checked above, and crosses
                // background pixels. The first other pixel must be BOARD at distance 6 to 8, which
                // allows for rounding of a radius-7 circle. The cap at 10 stops the walk when no
                // outline is found.
                int dist = 4;
                while (dist < 10 && p.at(cx + sign * dist, cy) == BACK) ++dist;
                if (p.at(cx + sign * dist, cy) != BOARD || dist < 6 || dist > 8)
                    probs.add("hole outline", "row " + std::to_string(r) + " hole " + std::to_string(n));
            }
        }
        for (int k = 0; k < g.npegs; ++k) {
            const int cx = g.diamond_x(k), cy = g.diamond_y(r, k);
            // The tips lie 4 pixels left and up but only 3 right and down from the centre.
            const int corners[4][2] = {{-4, 0}, {0, 3}, {3, 0}, {0, -4}};
            for (const auto& c : corners)
                probs.expect(cx + c[0], cy + c[1], p.at(cx + c[0], cy + c[1]), BOARD, "diamond corner");
            // Every pixel within Manhattan distance 2 of the centre must still be background,
            // because no row has been scored.
            for (int dx = -2; dx <= 2; ++dx)
                for (int dy = -2; dy <= 2; ++dy)
                    if (std::abs(dx) + std::abs(dy) <= 2)
                        probs.expect(cx + dx, cy + dy, p.at(cx + dx, cy + dy), BACK, "diamond inside");
        }
    }

    // The pattern is fixed to the screen, so every surface pixel has a known colour.
    const std::vector<Rect> boxes = hole_and_diamond_boxes(g);
    // Strictly inside the outline. Example: x a multiple of 8 on an even y takes bit 0x80 of 0xCC,
    // which is set, so BOARD. At x ≡ 2 it takes 0x20, which is clear, so 0.
    for (int y = g.top + 1; y < g.bottom; ++y)
        for (int x = g.left + 1; x < g.right; ++x) {
            bool skip = false;
            // A linear scan over all boxes for each pixel: 12 × 2·npegs boxes, up to 144 with 6
            // positions.
            for (const Rect& b : boxes) skip = skip || inside(x, y, b);
            if (!skip) probs.expect(x, y, p.at(x, y), pattern9(x, y, BOARD), "surface");
        }

    // Leaves out the board, the name column (y 56 to 322) and, below, each legend line. All the
    // rest between frame and band must be background.
    std::vector<Rect> not_surroundings = {{g.left, g.top, g.right, g.bottom},
                                          {g.name_x - 2, 56, g.name_x + 47, 288 + 34}};
    for (int i = 0; i < ncolors; ++i) {
        const int top = legend_top(ncolors, i);
        // From x 532 across the six-cell label to the disc centred at 583, which reaches at most
        // 591 = 583 + 8.
        not_surroundings.push_back({532, top - 3, 532 + 48 + 11, top + 10});
    }
    // Columns 0 to 3, 636 to 639 and rows 346 to 349 are left to the frame checks at the end.
    for (int y = 12; y <= 345; ++y)
        for (int x = 4; x <= 635; ++x) {
            bool skip = false;
            for (const Rect& b : not_surroundings) skip = skip || inside(x, y, b);
            if (!skip) probs.expect(x, y, p.at(x, y), BACK, "surroundings");
        }

    for (int i = 0; i < ncolors; ++i) {
        const int top = legend_top(ncolors, i);
        const std::string line = "legend line " + std::to_string(i + 1);
        // "<X> = " fills the cells of '<', the letter, '>' and '='; the blanks stay clear.
        for (int cell : {0, 1, 2, 4})
            if (p.count(YELLOW, {532 + 8 * cell, top, 539 + 8 * cell, top + 7}) == 0)
                probs.add("legend label", line + ": cell " + std::to_string(cell) + " empty");
        // Three rows above and below the 8-row cell, from x 528 to 575, must be free of yellow.
        // For example, 6 colours give legend_top = (349 - 138) / 2 = 105, so the rows checked are
        // 102–104 and 113–115.
        if (p.count(YELLOW, {528, top - 3, 575, top - 1}) + p.count(YELLOW, {528, top + 8, 575, top + 10}) != 0)
            probs.add("legend label", line + ": yellow outside its 8 rows");
        // The disc centre lies 3 pixels right of the label's sixth cell and 3 below the text top.
        const int dx = 532 + 48 + 3, dy = top + 3;
        probs.expect(dx, dy, p.at(dx, dy), SLOT_COLOUR[i], "legend disc");
        Rect e{};
        // The bounding box must be centred on (dx, dy) within one pixel, measured as the sum of
        // its edges against twice the centre, and must be at least 13 pixels wide.
        if (!p.extent(SLOT_COLOUR[i], {dx - 10, dy - 8, dx + 10, dy + 8}, e) || std::abs(e.x0 + e.x1 - 2 * dx) > 1 ||
            std::abs(e.y0 + e.y1 - 2 * dy) > 1 || e.x1 - e.x0 < 12)
            probs.add("legend disc", line + ": not a disc of radius 7 centred on its point");
    }

    // The same 23-pixel pitch as the rows. Letter 11 has its top at 58 + 230 = 288, and its band
    // ends at 309, inside the name column box.
    for (int k = 0; k < 11; ++k) {
        const int top = 58 + 23 * k;
        if (p.count(NAME_COLOURS[k], {g.name_x - 2, top - 1, g.name_x + 47, top + 21}) == 0)
            probs.add("name column", "letter " + std::to_string(k + 1) + " not found");
    }
    // Only the top-left corner of all the name's ink is checked, so x0 and y0 alone are merged
    // across the colours.
    Rect ink{};
    bool any = false;
    for (int c : NAME_COLOURS) {
        Rect e{};
        if (p.extent(c, {g.name_x - 2, 56, g.name_x + 47, 288 + 34}, e)) {
            ink = any ? Rect{std::min(ink.x0, e.x0), std::min(ink.y0, e.y0), 0, 0} : e;
            any = true;
        }
    }
    // With 4 positions, name_x = 226 / 2 = 113, so the ink must start at x 112 to 119 and y 57 to
    // 66.
    if (!any || ink.x0 < g.name_x - 1 || ink.x0 > g.name_x + 6 || ink.y0 < 57 || ink.y0 > 66)
        probs.add("name column", "ink starts at (" + std::to_string(ink.x0) + "," + std::to_string(ink.y0) +
                                     "), expected near (" + std::to_string(g.name_x) + ",58)");

    // Rows 0 to 11 form the solid band across the full width, above MESSAGE_BAND.
    for (int y = 0; y <= 11; ++y)
        for (int x = 0; x <= 639; ++x) probs.expect(x, y, p.at(x, y), BLUE, "top band");
    for (int y = 12; y <= 349; ++y) {
        probs.expect(0, y, p.at(0, y), BLUE, "frame");
        probs.expect(639, y, p.at(639, y), BLUE, "frame");
    }
    for (int x = 0; x <= 639; ++x) probs.expect(x, 349, p.at(x, 349), BLUE, "frame");
    // Thicker than one pixel on at least one edge, but never more than three.
    const int thick = (p.at(1, 200) == BLUE) + (p.at(638, 200) == BLUE) + (p.at(320, 348) == BLUE);
    // Pixels 1, 638 and 348 may be blue, but 3, 636 and 346 must be background, which bounds the
    // frame at three pixels.
    if (thick == 0 || p.at(3, 200) != BACK || p.at(636, 200) != BACK || p.at(320, 346) != BACK)
        probs.add("frame", "not a 3-pixel line along the edges");
    return probs;
}

TEST(Board, EveryElementInPlaceForEachSetting)
{
    // The extremes of both positions and colours, with one no-repeat setting.
    const Settings table[] = {{3, 4, true}, {4, 6, true}, {5, 7, false}, {6, 8, true}};
    for (const Settings& s : table) {
        SCOPED_TRACE(std::to_string(s.npegs) + " positions, " + std::to_string(s.ncolors) + " colours");
        const auto r = play(game_start(s) + " @shot board");
        ASSERT_EQ(r.status, 3) << r.error;
        const auto& shot = r.shot("board");
        ASSERT_TRUE(shot.graphics());
        // The board is viewed on page 1, the same page the in-process Table reads.
        EXPECT_EQ(shot.screen.visual_page, 1);
        const Geom g(s.npegs);
        const Page p = visible(shot);
        EXPECT_EQ(board_problems(p, g, s.ncolors).text(), "");
        EXPECT_EQ(cursor_problem(p, g, 1, 1), "");
        // Exactly npegs diamonds: an odd row has no upper diamond in its last column.
        if (s.npegs % 2 == 1) {
            // For odd npegs, index npegs-1 is even and so a lower diamond. The missing upper one,
            // index npegs, would share its column: for 5 positions, x = 366 + 31 + 62/3 = 417.
            const int cx = g.diamond_x(s.npegs - 1), cy = g.y[1] - 5;
            EXPECT_EQ(p.count(BACK, {cx - 2, cy - 2, cx + 2, cy + 2}), 0);
        }
        // The line after the last one in play stays empty.
        const int next = legend_top(s.ncolors, s.ncolors);
        // legend_top at index ncolors gives where an extra line would sit.
        EXPECT_EQ(p.count(YELLOW, {532, next, 600, next + 7}), 0);
    }
}

TEST(Board, NoticeAloneOnPageZeroWhileDrawing)
{
    const auto r = play(game_start() + " @shot board");
    const Page p0 = page_of(r.shot("board"), 0);
    // Every pixel of page 0 is black or yellow, so none of the board reached the hidden page.
    EXPECT_EQ(p0.count(0) + p0.count(YELLOW), 640 * 350);
    // 20 characters span x 239 to 398: 319 - 80 = 239, and 239 + 160 - 1 = 398.
    EXPECT_EQ(centred_text_problem(p0, YELLOW, 20, {0, 0, 639, 349}, 170), "");
}

TEST(Board, NextGameStartsFromABlankPage)
{
    // A wide board with a scored row, abandoned; then a narrow one.
    const Settings wide{6, 8, true}, narrow{3, 5, true};
    // The wide game paints and confirms a row. <ESC> Y abandons it, and the narrow settings are
    // entered from the menu before S starts the second game.
    const auto again =
        play(game_start(wide) + row_keys("KBGYRC") + "<ESC> Y" + settings_keys(narrow) + " S @shot board");
    // A game started straight at the narrow settings, used as the reference picture.
    const auto fresh = play(game_start(narrow) + " @shot board");
    ASSERT_EQ(again.status, 3) << again.error;
    // Both pages must match pixel for pixel, so nothing of the wide board or its scored row
    // survives on either page.
    EXPECT_TRUE(page_of(again.shot("board"), 1).same(page_of(fresh.shot("board"), 1)));
    EXPECT_TRUE(page_of(again.shot("board"), 0).same(page_of(fresh.shot("board"), 0)));
}

TEST(TitlePage, FrameNameVersionAndLines)
{
    // The title is captured before any key is pressed; one <ENTER> leaves it.
    const auto r = play("@shot title <ENTER> @shot menu");
    ASSERT_EQ(r.status, 3) << r.error;
    const auto& shot = r.shot("title");
    ASSERT_TRUE(shot.graphics());
    EXPECT_EQ(shot.screen.visual_page, 1);
    // The hidden page stays entirely black while the title shows.
    EXPECT_EQ(page_of(shot, 0).count(0), 640 * 350);
    const Page p = visible(shot);

    // The yellow frame (63,69)-(575,279): left and bottom edges untouched by text.
    EXPECT_EQ(p.count(YELLOW, {63, 69, 63, 279}), 211);
    // 513 = 575 - 63 + 1 pixels along the bottom; the 211 on the left edge is 279 - 69 + 1.
    EXPECT_EQ(p.count(YELLOW, {63, 279, 575, 279}), 513);
    EXPECT_EQ(p.at(79, 87), BACK);
    // 511 columns (64 to 574) by 29 rows (250 to 278) inside the frame, below the text lines.
    EXPECT_EQ(p.count(BACK, {64, 250, 574, 278}), 511 * 29);
    // Rows above y 62, rows below the frame and columns left of it must be black.
    EXPECT_EQ(p.count(0, {0, 0, 639, 61}), 640 * 62);
    EXPECT_EQ(p.count(0, {0, 280, 639, 349}), 640 * 70);
    EXPECT_EQ(p.count(0, {0, 0, 62, 349}), 63 * 350);

    // The name: drawn after the frame from y 63, its letters left to right.
    EXPECT_GT(p.count(4, {106, 63, 639, 68}) + p.count(2, {106, 63, 639, 68}), 0) << "no letter above the frame";
    int last_x = 0;
    // Nine colours in order; each one's leftmost ink within y 70 to 175 must lie right of the
    // previous one's.
    for (int c : {4, 2, 15, 9, 14, 5, 1, 13, 10}) {
        Rect e{};
        ASSERT_TRUE(p.extent(c, {64, 70, 574, 175}, e)) << "colour " << c;
        EXPECT_GT(e.x0, last_x) << "colour " << c;
        last_x = e.x0;
    }
    // The black T shows only where it crosses the frame; how far its ink
    // lies right of the origin is the stroked font's own metric.
    Rect black{};
    // The search stops at x 250, so only black near the name's start is measured.
    ASSERT_TRUE(p.extent(0, {64, 70, 250, 175}, black));
    EXPECT_GE(black.x0, 105);
    EXPECT_LE(black.x0, 106 + 20);

    // The version in black right of the last letter, top at y 121.
    Rect r_ink{}, version{};
    // Colour 10 is the last of the list above. The version is sought from two pixels left of that
    // ink's right edge.
    ASSERT_TRUE(p.extent(10, {64, 63, 574, 175}, r_ink));
    ASSERT_TRUE(p.extent(0, {r_ink.x1 - 2, 110, 574, 140}, version));
    // Top no higher than 121 and bottom no lower than 128 keep it within one 8-row font line. A
    // width of at most 32 pixels is four 8-pixel characters.
    EXPECT_GE(version.y0, 121);
    EXPECT_LE(version.y1, 128);
    EXPECT_LE(version.x1 - version.x0, 31);

    // Four lines of 39, 42, 41 and 41 characters, centred, bottoms 193 to 244.
    const int lens[] = {39, 42, 41, 41};
    for (int i = 0; i < 4; ++i) {
        const int bottom = 193 + 17 * i;
        EXPECT_EQ(centred_text_problem(p, YELLOW, lens[i], {64, bottom - 9, 574, bottom + 2}, bottom - 7), "")
            << "line " << i + 1;
    }

    // One key leaves; the menu comes next.
    EXPECT_FALSE(r.shot("menu").graphics());
}

}  // namespace
