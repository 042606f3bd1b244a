// The picture a person sees: colour numbers to RGB, text cells to glyphs,
// frames that join, the text cursor.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/fonts.h"
#include "platform/machine.h"
#include "platform/render.h"

namespace {

constexpr int W = tp::SCREEN_W;
constexpr int H = tp::SCREEN_H;

struct Picture {
    std::unique_ptr<std::uint32_t[]> px = std::make_unique<std::uint32_t[]>(W * H);
    std::uint32_t at(int x, int y) const { return px[y * W + x]; }
};

// A blank text screen in attribute 07 with the cursor hidden.
std::unique_ptr<tp::Display> blank_text()
{
    auto d = std::make_unique<tp::Display>();
    for (auto& c : d->cells) c = {' ', 0x07};
    d->cursor_type = 0;
    return d;
}

TEST(Render, ColourNumbersGiveTheEgaColours)
{
    const std::uint32_t want[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    auto d = std::make_unique<tp::Display>();
    d->graphics = true;
    d->visual_page = 1;
    for (int i = 0; i < W * H; ++i) {
        d->pages[0][i] = 0;
        d->pages[1][i] = static_cast<unsigned char>(i % 16);
    }
    Picture p;
    tp::render_display(*d, p.px.get());  // the visible page, not page 0
    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(tp::game_palette[c], want[c]) << "colour " << c;
        EXPECT_EQ(p.at(c, 0), want[c]) << "colour " << c;
        EXPECT_EQ(p.at(W - 16 + c, H - 1), want[c]) << "colour " << c;
    }
}

// Rows of a cell read back as bytes, bit 7 the leftmost pixel; any pixel that is neither colour fails.
std::vector<int> cell_rows(const Picture& p, int col, int row, std::uint32_t fg, std::uint32_t bg)
{
    std::vector<int> rows;
    for (int r = 0; r < 14; ++r) {
        int bits = 0;
        for (int k = 0; k < 8; ++k) {
            const std::uint32_t c = p.at((col - 1) * 8 + k, (row - 1) * 14 + r);
            EXPECT_TRUE(c == fg || c == bg) << "cell " << col << "," << row << " pixel " << k << "," << r;
            if (c == fg) bits |= 0x80 >> k;
        }
        rows.push_back(bits);
    }
    return rows;
}

// Rows without blanks and without repeats next to each other.
std::vector<int> shape(const std::vector<int>& rows)
{
    std::vector<int> out;
    for (int r : rows)
        if (r != 0 && (out.empty() || out.back() != r)) out.push_back(r);
    return out;
}

TEST(Render, TextGlyphsAreTheBitmapFontStretched)
{
    auto d = blank_text();
    // Every printable character once, in blue on cyan, from the top left.
    for (int c = 32; c < 127; ++c) d->cells[c - 32] = {static_cast<unsigned char>(c), 0x31};
    Picture p;
    tp::render_text(*d, p.px.get());
    for (int c = 32; c < 127; ++c) {
        SCOPED_TRACE(c);
        const int col = (c - 32) % 80 + 1, row = (c - 32) / 80 + 1;
        const std::vector<int> rows = cell_rows(p, col, row, 0x0000AA, 0x00AAAA);
        EXPECT_EQ(rows[0], 0);  // a blank row keeps lines of text apart
        EXPECT_EQ(shape(rows), shape(std::vector<int>(tp::font8x8[c], tp::font8x8[c] + 8)));
        int lit = 0;
        for (int r : rows) lit += r != 0;
        int font_lit = 0;
        for (int r = 0; r < 8; ++r) font_lit += tp::font8x8[c][r] != 0;
        EXPECT_GE(lit, font_lit);  // stretched, never squashed
    }
}

TEST(Render, DoubleLineFrameJoinsEdgeToEdge)
{
    // A box of 3 x 3 cells: the lit pixels must be exactly two closed rectangles.
    auto d = blank_text();
    const unsigned char frame[3][3] = {{201, 205, 187}, {186, ' ', 186}, {200, 205, 188}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) d->cells[r * 80 + c] = {frame[r][c], 0x0F};
    Picture p;
    tp::render_text(*d, p.px.get());
    auto on_outline = [](int x, int y, int x0, int y0, int x1, int y1) {
        const bool in = x >= x0 && x <= x1 && y >= y0 && y <= y1;
        return in && (x == x0 || x == x1 || y == y0 || y == y1);
    };
    for (int y = 0; y < 3 * 14; ++y) {
        for (int x = 0; x < 3 * 8; ++x) {
            const bool want = on_outline(x, y, 2, 5, 21, 36) || on_outline(x, y, 5, 8, 18, 33);
            EXPECT_EQ(p.at(x, y), want ? 0xFFFFFFu : 0x000000u) << x << "," << y;
        }
    }
    // Lines run to the cell edges, so neighbouring pieces meet.
    d->cells[0] = {205, 0x0F};
    d->cells[1] = {205, 0x0F};
    d->cells[80] = {186, 0x0F};
    tp::render_text(*d, p.px.get());
    for (int x = 0; x < 16; ++x) EXPECT_EQ(p.at(x, 5), 0xFFFFFFu) << x;
    for (int y = 14; y < 28; ++y) EXPECT_EQ(p.at(2, y), 0xFFFFFFu) << y;
}

TEST(Render, CursorIsAnUnderlineInTheCellsForeground)
{
    auto d = blank_text();
    d->cells[2 * 80 + 4] = {' ', 0x1E};  // column 5, row 3: yellow on blue
    d->cursor_col = 5;
    d->cursor_row = 3;
    Picture p;
    for (int type : {0, 1, 2}) {
        SCOPED_TRACE(type);
        d->cursor_type = type;
        tp::render_text(*d, p.px.get());
        const std::vector<int> rows = cell_rows(p, 5, 3, 0xFFFF55, 0x0000AA);
        for (int r = 0; r < 14; ++r) EXPECT_EQ(rows[r], type != 0 && r >= 12 ? 0xFF : 0) << "row " << r;
    }
    // A cursor off the screen draws nothing and reads nothing outside it.
    d->cursor_type = 2;
    d->cursor_col = 81;
    d->cursor_row = 26;
    tp::render_text(*d, p.px.get());
    for (int y = 0; y < H; y += 7) EXPECT_EQ(p.at(W - 1, y), 0x000000u);
}

}  // namespace
