#include "platform/render.h"

#include <cstring>

#include "platform/fonts.h"

namespace tp {

namespace {

constexpr int CELL_W = 8;
constexpr int CELL_H = 14;
constexpr int CURSOR_TOP = 12;  // the underline cursor covers the cell's two bottom rows

// Cell row -> row of the 8x8 glyph, or -1 for a blank row. The glyph sits one
// row below the top; rows 1, 2, 4 and 5 are doubled, which stretches the
// upright strokes and keeps the bars of E, F, H and the like one pixel thin.
constexpr int glyph_row_of[CELL_H] = {-1, 0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 7, -1};

// Marks whose dots the row doubling would stretch into short bars (a colon
// would read as two strokes): drawn for the cell directly, dots two by two,
// standing on the same line as the letters.
struct TextGlyph {
    char ch;
    std::uint8_t rows[CELL_H];
};
constexpr TextGlyph cell_glyphs[] = {
    {'.', {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x30, 0x30, 0, 0}},
    {',', {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x30, 0x30, 0x60, 0}},
    {':', {0, 0, 0, 0, 0x30, 0x30, 0, 0, 0, 0, 0x30, 0x30, 0, 0}},
    {';', {0, 0, 0, 0, 0x30, 0x30, 0, 0, 0, 0, 0x30, 0x30, 0x60, 0}},
    {'!', {0, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0, 0, 0x30, 0x30, 0, 0}},
    {'?', {0, 0x78, 0xCC, 0xCC, 0x0C, 0x0C, 0x18, 0x30, 0, 0, 0x30, 0x30, 0, 0}},
};

// Double-line box characters, drawn so that neighbours join edge to edge:
// upright lines in columns 2 and 5, level lines in rows 5 and 8.
constexpr int BOX_LEFT_COL = 2, BOX_RIGHT_COL = 5, BOX_TOP_ROW = 5, BOX_BOTTOM_ROW = 8;

struct GlyphTables {
    std::uint8_t rows[256][CELL_H];  // bit 7 is the leftmost pixel
    std::uint32_t masks[256][8];     // each bit of a row byte as an all-ones or all-zeros word
};

// Pixels (col, row) from c0..c1 and r0..r1 inclusive.
void fill(std::uint8_t* g, int c0, int c1, int r0, int r1)
{
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) g[r] |= static_cast<std::uint8_t>(0x80 >> c);
}

void draw_box_glyphs(GlyphTables& t)
{
    constexpr int L = BOX_LEFT_COL, R = BOX_RIGHT_COL, T = BOX_TOP_ROW, B = BOX_BOTTOM_ROW;
    constexpr int W = CELL_W - 1, H = CELL_H - 1;
    fill(t.rows[205], 0, W, T, T);  // double horizontal
    fill(t.rows[205], 0, W, B, B);
    fill(t.rows[186], L, L, 0, H);  // double vertical
    fill(t.rows[186], R, R, 0, H);
    // Corners: the outer line turns at the outer rows/columns, the inner one inside it.
    fill(t.rows[201], L, W, T, T);  // top left
    fill(t.rows[201], L, L, T, H);
    fill(t.rows[201], R, W, B, B);
    fill(t.rows[201], R, R, B, H);
    fill(t.rows[187], 0, R, T, T);  // top right
    fill(t.rows[187], R, R, T, H);
    fill(t.rows[187], 0, L, B, B);
    fill(t.rows[187], L, L, B, H);
    fill(t.rows[200], L, L, 0, B);  // bottom left
    fill(t.rows[200], L, W, B, B);
    fill(t.rows[200], R, R, 0, T);
    fill(t.rows[200], R, W, T, T);
    fill(t.rows[188], R, R, 0, B);  // bottom right
    fill(t.rows[188], 0, R, B, B);
    fill(t.rows[188], L, L, 0, T);
    fill(t.rows[188], 0, L, T, T);
    // Blocks and shades.
    fill(t.rows[219], 0, W, 0, H);
    fill(t.rows[220], 0, W, CELL_H / 2, H);
    fill(t.rows[221], 0, CELL_W / 2 - 1, 0, H);
    fill(t.rows[222], CELL_W / 2, W, 0, H);
    fill(t.rows[223], 0, W, 0, CELL_H / 2 - 1);
    for (int r = 0; r < CELL_H; ++r) {
        t.rows[176][r] = r % 2 ? 0x22 : 0x88;
        t.rows[177][r] = r % 2 ? 0x55 : 0xAA;
        t.rows[178][r] = r % 2 ? 0xDD : 0x77;
    }
}

const GlyphTables& glyphs()
{
    // Built on first use: the 8x8 font lives in another file, ready only after static start-up.
    static const GlyphTables tables = [] {
        GlyphTables t{};
        for (int c = 32; c < 127; ++c)
            for (int r = 0; r < CELL_H; ++r) t.rows[c][r] = glyph_row_of[r] < 0 ? 0 : font8x8[c][glyph_row_of[r]];
        for (const TextGlyph& g : cell_glyphs) std::memcpy(t.rows[static_cast<unsigned char>(g.ch)], g.rows, CELL_H);
        draw_box_glyphs(t);
        for (int b = 0; b < 256; ++b)
            for (int k = 0; k < 8; ++k) t.masks[b][k] = (b & (0x80 >> k)) ? 0xFFFFFFFFu : 0u;
        return t;
    }();
    return tables;
}

void render_page(const unsigned char* page, std::uint32_t* out, const Palette& palette)
{
    // Only the low four bits name a colour, so a stray value can never read past the palette.
    for (int i = 0; i < SCREEN_W * SCREEN_H; ++i) out[i] = palette[page[i] & 15];
}

}  // namespace

void render_text(const Display& d, std::uint32_t* out, const Palette& palette)
{
    const GlyphTables& t = glyphs();
    for (int row = 0; row < TEXT_ROWS; ++row) {
        for (int col = 0; col < TEXT_COLS; ++col) {
            const Cell cell = d.cells[row * TEXT_COLS + col];
            const std::uint32_t fg = palette[cell.attr & 15];
            const std::uint32_t bg = palette[cell.attr >> 4];
            const std::uint32_t diff = fg ^ bg;
            const std::uint8_t* g = t.rows[cell.ch];
            std::uint32_t* p = out + row * CELL_H * SCREEN_W + col * CELL_W;
            for (int r = 0; r < CELL_H; ++r, p += SCREEN_W) {
                // Through a local copy, so the compiler knows the masks and the picture never overlap.
                std::uint32_t row_px[CELL_W];
                const std::uint32_t* m = t.masks[g[r]];
                for (int k = 0; k < CELL_W; ++k) row_px[k] = bg ^ (diff & m[k]);
                std::memcpy(p, row_px, sizeof row_px);
            }
        }
    }
    const int ccol = d.cursor_col - 1, crow = d.cursor_row - 1;
    if (d.cursor_type != 0 && ccol >= 0 && ccol < TEXT_COLS && crow >= 0 && crow < TEXT_ROWS) {
        const std::uint32_t fg = palette[d.cells[crow * TEXT_COLS + ccol].attr & 15];
        std::uint32_t* p = out + (crow * CELL_H + CURSOR_TOP) * SCREEN_W + ccol * CELL_W;
        for (int r = CURSOR_TOP; r < CELL_H; ++r, p += SCREEN_W)
            for (int k = 0; k < CELL_W; ++k) p[k] = fg;
    }
}

void render_display(const Display& d, std::uint32_t* out, const Palette& palette)
{
    if (d.graphics)
        render_page(d.pages[d.visual_page & 1], out, palette);
    else
        render_text(d, out, palette);
}

}  // namespace tp
