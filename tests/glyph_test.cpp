// Glyphs that a reader could take for one another at their own size: the
// pairs below must differ in a good number of pixels, in the text screen's
// 8x14 cells, in the 8x8 graphics font and in the stroked font's capitals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/render.h"
#include "platform/testing/queue_backend.h"

namespace {

// Ink of one glyph, row by row, in a box anchored at the glyph's origin.
struct Mask {
    int w = 0, h = 0;
    std::vector<bool> ink;

    bool at(int x, int y) const { return ink[static_cast<std::size_t>(y * w + x)]; }
    std::string picture() const
    {
        std::string s;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) s += at(x, y) ? '#' : '.';
            s += '\n';
        }
        return s;
    }
};

enum class Font { text_cell, bitmap, stroked };

const char* name_of(Font f)
{
    switch (f) {
    case Font::text_cell:
        return "8x14 text cell";
    case Font::bitmap:
        return "8x8 graphics font";
    case Font::stroked:
        return "stroked font, size 2";
    }
    return "";
}

Mask text_cell_mask(char c)
{
    auto d = std::make_unique<tp::Display>();
    for (auto& cell : d->cells) cell = {' ', 0x0F};
    d->cells[0] = {static_cast<unsigned char>(c), 0x0F};
    d->cursor_type = 0;
    std::vector<std::uint32_t> px(tp::SCREEN_W * tp::SCREEN_H);
    tp::render_text(*d, px.data());
    Mask m{8, 14, {}};
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) m.ink.push_back(px[static_cast<std::size_t>(y * tp::SCREEN_W + x)] != 0);
    return m;
}

// Drawn by the graphics layer as the game draws it: left and top justified at (100, 100).
Mask drawn_mask(Font f, char c)
{
    tp::testing::GraphicsStarted page;
    tp::settextstyle(f == Font::stroked ? 1 : 0, 0, f == Font::stroked ? 2 : 1);
    tp::settextjustify(0, 2);
    tp::setcolor(15);
    tp::moveto(100, 100);
    const char s[2] = {c, 0};
    tp::outtext(s);
    // The box the board's name column allows a capital.
    Mask m = f == Font::stroked ? Mask{48, 34, {}} : Mask{8, 8, {}};
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) m.ink.push_back(tp::getpixel(100 + x, 100 + y) != 0);
    return m;
}

Mask mask_of(Font f, char c) { return f == Font::text_cell ? text_cell_mask(c) : drawn_mask(f, c); }

// Pixels inked in one glyph and not the other, from row `from` down.
int difference(const Mask& a, const Mask& b, int from)
{
    int n = 0;
    for (int y = from; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) n += a.at(x, y) != b.at(x, y);
    return n;
}

// First and last rows with ink in either glyph.
std::pair<int, int> ink_rows(const Mask& a, const Mask& b)
{
    int first = a.h, last = -1;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            if (a.at(x, y) || b.at(x, y)) {
                first = std::min(first, y);
                last = std::max(last, y);
            }
    return {first, last};
}

struct Pair {
    Font font;
    char a, b;
    // Letters that share their upper part are told apart by their bottoms:
    // only the lowest third of the ink is compared.
    bool bottom_only;
    int min_difference;
};

// A two-pixel stem moved or added makes a difference of about six pixels in
// the 8x8 font; the 8x14 cells double most rows.
constexpr Pair pairs[] = {
    {Font::text_cell, '<', '(', false, 10},
    {Font::text_cell, '>', ')', false, 10},
    {Font::text_cell, ':', '|', false, 12},
    {Font::text_cell, ':', '!', false, 10},
    {Font::text_cell, ';', ':', false, 2},
    {Font::text_cell, '0', 'O', false, 10},
    {Font::text_cell, '1', 'l', false, 8},
    {Font::text_cell, '1', 'I', false, 8},
    {Font::text_cell, 'l', 'I', false, 8},
    {Font::text_cell, '5', 'S', false, 10},
    {Font::text_cell, 'U', 'V', false, 14},
    {Font::text_cell, '.', ',', false, 2},

    {Font::bitmap, '<', '(', false, 6},
    {Font::bitmap, '>', ')', false, 6},
    {Font::bitmap, ':', '|', false, 6},
    {Font::bitmap, ':', '!', false, 6},
    {Font::bitmap, '0', 'O', false, 6},
    {Font::bitmap, '1', 'l', false, 6},
    {Font::bitmap, '1', 'I', false, 6},
    {Font::bitmap, 'l', 'I', false, 6},
    {Font::bitmap, '5', 'S', false, 6},
    {Font::bitmap, 'U', 'V', false, 8},

    // A U whose bowl narrows to a point reads as a V in the name column.
    {Font::stroked, 'U', 'V', true, 24},
};

TEST(Glyphs, LookAlikePairsDifferEnough)
{
    for (const Pair& p : pairs) {
        const Mask a = mask_of(p.font, p.a), b = mask_of(p.font, p.b);
        const auto [first, last] = ink_rows(a, b);
        const int from = p.bottom_only ? last - (last - first + 1) / 3 + 1 : 0;
        EXPECT_GE(difference(a, b, from), p.min_difference)
            << name_of(p.font) << ": '" << p.a << "' and '" << p.b << "'\n"
            << a.picture() << "\n"
            << b.picture();
    }
}

TEST(Glyphs, EveryTextCharacterHasItsOwnShape)
{
    // Whatever the game writes on the text screen: no two glyphs alike.
    std::vector<Mask> masks;
    for (int c = 33; c < 127; ++c) masks.push_back(text_cell_mask(static_cast<char>(c)));
    for (std::size_t i = 0; i < masks.size(); ++i)
        for (std::size_t j = i + 1; j < masks.size(); ++j)
            EXPECT_GE(difference(masks[i], masks[j], 0), 2)
                << "'" << static_cast<char>(33 + i) << "' and '" << static_cast<char>(33 + j) << "'";
}

TEST(Glyphs, MarksStandOnTheLettersLine)
{
    // Dots are square and sit on the bottom row of the capitals, as the
    // stems of the letters beside them end there.
    const Mask letter = text_cell_mask('H');
    int baseline = 0;
    for (int y = 0; y < letter.h; ++y)
        if (letter.at(0, y)) baseline = y;
    for (const char c : std::string(".:;!?")) {
        const Mask m = text_cell_mask(c);
        int rows = 0;
        for (int y = baseline - 1; y <= baseline; ++y) rows += m.at(2, y) && m.at(3, y);
        EXPECT_EQ(rows, 2) << "'" << c << "'\n" << m.picture();
        EXPECT_FALSE(m.at(2, baseline - 2)) << "'" << c << "': the dot is two rows tall\n" << m.picture();
    }
}

}  // namespace
