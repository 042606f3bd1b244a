#include "platform/render.h"

#include <cstring>

#include "platform/fonts.h"

namespace tp {

const std::uint32_t ega_palette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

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

constexpr char16_t cp437[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A,
    0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190,
    0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029,
    0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045,
    0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x0060, 0x0061,
    0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D,
    0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561,
    0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C,
    0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564,
    0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
    0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};

void render_page(const unsigned char* page, std::uint32_t* out)
{
    // Only the low four bits name a colour, so a stray value can never read past the palette.
    for (int i = 0; i < SCREEN_W * SCREEN_H; ++i) out[i] = ega_palette[page[i] & 15];
}

}  // namespace

void render_text(const Display& d, std::uint32_t* out)
{
    const GlyphTables& t = glyphs();
    for (int row = 0; row < TEXT_ROWS; ++row) {
        for (int col = 0; col < TEXT_COLS; ++col) {
            const Cell cell = d.cells[row * TEXT_COLS + col];
            const std::uint32_t fg = ega_palette[cell.attr & 15];
            const std::uint32_t bg = ega_palette[cell.attr >> 4];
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
        const std::uint32_t fg = ega_palette[d.cells[crow * TEXT_COLS + ccol].attr & 15];
        std::uint32_t* p = out + (crow * CELL_H + CURSOR_TOP) * SCREEN_W + ccol * CELL_W;
        for (int r = CURSOR_TOP; r < CELL_H; ++r, p += SCREEN_W)
            for (int k = 0; k < CELL_W; ++k) p[k] = fg;
    }
}

void render_display(const Display& d, std::uint32_t* out)
{
    if (d.graphics)
        render_page(d.pages[d.visual_page & 1], out);
    else
        render_text(d, out);
}

char32_t cp437_to_unicode(unsigned char c) { return cp437[c]; }

int unicode_to_cp437(char32_t c)
{
    if (c < 128) return static_cast<int>(c);
    for (int b = 128; b < 256; ++b)
        if (cp437[b] == c) return b;
    return -1;
}

int typed_key_code(char32_t c) { return c < 32 || c == 127 ? -1 : unicode_to_cp437(c); }

void append_cell_utf8(std::string& out, unsigned char c)
{
    const char32_t u = c == 0 ? U' ' : cp437[c];
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

}  // namespace tp
