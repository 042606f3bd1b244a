// The graphics layer: drawing state and operations over the two in-memory
// pages of the display. Everything is clipped to the 640x350 page.
#include "platform/graphics.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/backend.h"
#include "platform/fonts.h"
#include "platform/display_mut.h"
#include "platform/machine.h"
#include "platform/strokefont.h"

namespace tp {

// The driver and the font are compiled in; these tags are what gets registered.
const unsigned char EGAVGA_driver[] = {'T', 'P', ' ', 'E', 'G', 'A', '/', 'V', 'G', 'A', 0};
const unsigned char triplex_font[] = {'T', 'P', ' ', 'T', 'R', 'I', 'P', 'L', 'E', 'X', 0};

namespace {

constexpr int GR_INVALID_DRIVER = -4;
constexpr int GR_INVALID_FONT = -13;
constexpr int GR_ERROR = -11;

constexpr int MAX_TEXT_SIZE = 10;

struct State {
    bool initialised = false;
    int error = grOk;
    int active = 0;
    int color = WHITE;
    int fill_style = SOLID_FILL;
    int fill_color = WHITE;
    int thickness = NORM_WIDTH;
    int font = DEFAULT_FONT;
    int size = 1;
    int hjust = LEFT_TEXT;
    int vjust = TOP_TEXT;
    int cx = 0;
    int cy = 0;
};

State st;

void changed() { ++display_mut().serial; }

unsigned char* active_page() { return display_mut().pages[st.active]; }

void clear_page(int page) { std::memset(display_mut().pages[page], 0, sizeof display_mut().pages[page]); }

// Keeps the library's mode-independent facts and resets what a mode switch resets.
void default_drawing_state()
{
    const bool initialised = st.initialised;
    const int error = st.error;
    st = State{};
    st.initialised = initialised;
    st.error = error;
}

// The one graphics mode: both pages blank, page 0 active and on view.
void enter_mode()
{
    default_drawing_state();
    clear_page(0);
    clear_page(1);
    Display& d = display_mut();
    d.visual_page = 0;
    d.graphics = true;
    changed();
}

inline void plot(unsigned char* page, int x, int y, int c)
{
    if (static_cast<unsigned>(x) < static_cast<unsigned>(SCREEN_W) &&
        static_cast<unsigned>(y) < static_cast<unsigned>(SCREEN_H))
        page[y * SCREEN_W + x] = static_cast<unsigned char>(c);
}

// Both end points inclusive. Works in 64 bits so that any int is safe.
template <class Plot> void bresenham(long long x1, long long y1, long long x2, long long y2, Plot plot_at)
{
    const long long dx = std::llabs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    const long long dy = -std::llabs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    long long err = dx + dy;
    for (;;) {
        plot_at(x1, y1);
        if (x1 == x2 && y1 == y2) break;
        const long long e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

// Three-pixel lines grow across their path: a flat line gets rows above and
// below it, a steep one columns left and right, so the path is the middle.
void draw_line(int x1, int y1, int x2, int y2)
{
    const int spread = st.thickness == THICK_WIDTH ? 1 : 0;
    // A line wholly beyond one side of the page draws nothing; skip the walk.
    if ((x1 < -spread && x2 < -spread) || (y1 < -spread && y2 < -spread) ||
        (x1 >= SCREEN_W + spread && x2 >= SCREEN_W + spread) || (y1 >= SCREEN_H + spread && y2 >= SCREEN_H + spread))
        return;
    unsigned char* page = active_page();
    const int c = st.color;
    const bool flat = std::llabs(static_cast<long long>(x2) - x1) >= std::llabs(static_cast<long long>(y2) - y1);
    bresenham(x1, y1, x2, y2, [&](long long x, long long y) {
        for (int o = -spread; o <= spread; ++o) {
            const long long px = flat ? x : x + o, py = flat ? y + o : y;
            if (px >= 0 && px < SCREEN_W && py >= 0 && py < SCREEN_H)
                page[py * SCREEN_W + px] = static_cast<unsigned char>(c);
        }
    });
}

int clamp_colour(int c) { return c & 15; }

// ---------------------------------------------------------------- flood fill

// A pixel belongs to the current fill when its mark equals `fill_mark`; a new
// fill only needs a new mark, and the marks are wiped once every 255 fills.
unsigned char visited[SCREEN_W * SCREEN_H];
unsigned char fill_mark = 0;

// A run to fill, found from the span `from_left..from_right` in the row
// `y - dir`: that span is filled already and needs no second look.
struct Seed {
    std::int16_t x, y;
    std::int16_t from_left, from_right;
    std::int16_t dir;
};
// Every push is the start of a run in a row next to a painted span, so pushes
// never outnumber the pixels.
Seed seeds[SCREEN_W * SCREEN_H + SCREEN_W];

// Spans are scanned eight pixels at a time: a byte of a word is "blocked"
// when its pixel has the border colour or already belongs to the fill.
constexpr std::uint64_t LOW7 = 0x7F7F7F7F7F7F7F7Full;
constexpr std::uint64_t HIGH = 0x8080808080808080ull;
constexpr std::uint64_t ONES = 0x0101010101010101ull;

// The high bit of every byte that is zero, exactly (no borrow between bytes).
inline std::uint64_t zero_bytes(std::uint64_t v) { return ~(((v & LOW7) + LOW7) | v | LOW7); }

inline std::uint64_t load8(const unsigned char* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Byte index (0 = lowest address) of the first and last flagged byte.
inline int first_byte(std::uint64_t m)
{
    if constexpr (std::endian::native == std::endian::little) return std::countr_zero(m) / 8;
    return std::countl_zero(m) / 8;
}
inline int last_byte(std::uint64_t m)
{
    if constexpr (std::endian::native == std::endian::little) return (63 - std::countl_zero(m)) / 8;
    return (63 - std::countr_zero(m)) / 8;
}

struct FillRow {
    const unsigned char* page;
    const unsigned char* marks;
    std::uint64_t border8, mark8;
    unsigned char border, mark;

    bool blocked(int x) const { return page[x] == border || marks[x] == mark; }
    std::uint64_t blocked8(int x) const
    {
        return zero_bytes(load8(page + x) ^ border8) | zero_bytes(load8(marks + x) ^ mark8);
    }
    // First x in from..limit that is blocked (or open), else limit + 1.
    int next_blocked(int x, int limit) const
    {
        for (; x + 7 <= limit; x += 8)
            if (const std::uint64_t m = blocked8(x)) return x + first_byte(m);
        for (; x <= limit; ++x)
            if (blocked(x)) return x;
        return limit + 1;
    }
    int next_open(int x, int limit) const
    {
        for (; x + 7 <= limit; x += 8)
            if (const std::uint64_t m = ~blocked8(x) & HIGH) return x + first_byte(m);
        for (; x <= limit; ++x)
            if (!blocked(x)) return x;
        return limit + 1;
    }
    // Last x in limit..from that is blocked, else limit - 1.
    int prev_blocked(int x, int limit) const
    {
        for (; x - 7 >= limit; x -= 8)
            if (const std::uint64_t m = blocked8(x - 7)) return x - 7 + last_byte(m);
        for (; x >= limit; --x)
            if (blocked(x)) return x;
        return limit - 1;
    }
};

void paint_span(unsigned char* page, int y, int left, int right)
{
    unsigned char* row = page + y * SCREEN_W;
    const auto count = static_cast<std::size_t>(right - left + 1);
    std::memset(visited + y * SCREEN_W + left, fill_mark, count);
    if (st.fill_style == INTERLEAVE_FILL) {
        // Rows alternate CC and 33; bit 7 is the column with x mod 8 = 0.
        const unsigned bits = (y & 1) == 0 ? 0xCCu : 0x33u;
        unsigned char cycle[8];
        for (int i = 0; i < 8; ++i)
            cycle[i] = (bits & (0x80u >> i)) != 0 ? static_cast<unsigned char>(st.fill_color) : 0;
        int x = left;
        for (; x <= right && (x & 7) != 0; ++x) row[x] = cycle[x & 7];
        for (; x + 7 <= right; x += 8) std::memcpy(row + x, cycle, sizeof cycle);
        for (; x <= right; ++x) row[x] = cycle[x & 7];
        return;
    }
    // Styles other than interleave paint solid: the game uses no others.
    std::memset(row + left, st.fill_color, count);
}

// ---------------------------------------------------------------- text

int text_size() { return st.size < 1 ? 1 : (st.size > MAX_TEXT_SIZE ? MAX_TEXT_SIZE : st.size); }

double stroke_scale() { return static_cast<double>(text_size()) / STROKE_UNITS_PER_SIZE; }

int stroke_pixels(long units) { return static_cast<int>(std::floor(units * stroke_scale() + 0.5)); }

// Maps a pixel of the text's box (tx along the text, ty down) to the screen.
struct TextBox {
    int left, top;  // screen position of the box
    unsigned char* page;
    int colour;

    void put(int tx, int ty) const { plot(page, left + tx, top + ty, colour); }
};

struct StrokeTarget {
    const TextBox* box;
    int origin;  // glyph origin along the text
};

// Each stroke is three parallel one-pixel lines, side by side across the
// stroke; the glyph sits one pixel in so that its ink starts at the box edge.
void draw_stroke(void* ctx, int x1, int y1, int x2, int y2)
{
    const auto* t = static_cast<const StrokeTarget*>(ctx);
    const bool flat = std::abs(x2 - x1) >= std::abs(y2 - y1);
    const int ox = t->origin + 1;
    for (int o = -1; o <= 1; ++o) {
        const int dx = flat ? 0 : o, dy = flat ? o : 0;
        bresenham(ox + x1 + dx, 1 + y1 + dy, ox + x2 + dx, 1 + y2 + dy,
                  [&](long long x, long long y) { t->box->put(static_cast<int>(x), static_cast<int>(y)); });
    }
}

void draw_bitmap_text(const TextBox& box, const char* text)
{
    const int n = text_size();
    for (int i = 0; text[i] != '\0'; ++i) {
        const auto ch = static_cast<unsigned char>(text[i]);
        if (ch >= 128) continue;
        const std::uint8_t* rows = font8x8[ch];
        for (int row = 0; row < 8; ++row) {
            for (int col = 0; col < 8; ++col) {
                if ((rows[row] & (0x80u >> col)) == 0) continue;
                for (int a = 0; a < n; ++a)
                    for (int b = 0; b < n; ++b) box.put(i * 8 * n + col * n + b, row * n + a);
            }
        }
    }
}

// A stroke is two pixels wider than its path, so every advance gets those
// two pixels on top of the scaled gap; small sizes would touch otherwise.
constexpr int STROKE_EXTRA = 2;

void draw_stroked_text(const TextBox& box, const char* text)
{
    long units = 0;
    for (int i = 0; text[i] != '\0'; ++i) {
        const auto ch = static_cast<unsigned char>(text[i]);
        StrokeTarget target{&box, stroke_pixels(units) + STROKE_EXTRA * i};
        stroke_glyph(ch, stroke_scale(), draw_stroke, &target);
        units += stroke_advance(ch);
    }
}

}  // namespace

// ---------------------------------------------------------------- start-up and modes

void reset_graphics()
{
    st = State{};
    clear_page(0);
    clear_page(1);
    Display& d = display_mut();
    d.graphics = false;
    d.visual_page = 0;
    changed();
}

int registerbgidriver(const void* driver)
{
    if (driver == EGAVGA_driver) return 0;
    st.error = GR_INVALID_DRIVER;
    return GR_INVALID_DRIVER;
}

int registerbgifont(const void* font)
{
    if (font == triplex_font) return TRIPLEX_FONT;
    st.error = GR_INVALID_FONT;
    return GR_INVALID_FONT;
}

void initgraph(int* graphdriver, int* graphmode, const char* /*path*/)
{
    if (graphdriver == nullptr || graphmode == nullptr) {
        st.error = GR_ERROR;
        return;
    }
    int driver = *graphdriver;
    if (driver == DETECT) {
        driver = backend().detect_adapter();
        if (driver < 0) {
            // The display stays in text mode.
            *graphdriver = grNotDetected;
            st.error = grNotDetected;
            return;
        }
    } else if (driver < 0) {
        st.error = GR_INVALID_DRIVER;
        return;
    }
    *graphdriver = driver;
    *graphmode = MODE_640X350;
    st.initialised = true;
    st.error = grOk;
    enter_mode();
}

int graphresult()
{
    const int e = st.error;
    st.error = grOk;
    return e;
}

// Every mode number gives the one 640x350 two-page mode.
void setgraphmode(int /*mode*/)
{
    st.initialised = true;
    enter_mode();
}

void restorecrtmode()
{
    display_mut().graphics = false;
    changed();
}

void closegraph()
{
    st.initialised = false;
    display_mut().graphics = false;
    changed();
}

// ---------------------------------------------------------------- pages

void cleardevice()
{
    clear_page(st.active);
    st.cx = 0;
    st.cy = 0;
    changed();
}

void setactivepage(int page)
{
    if (page == 0 || page == 1) st.active = page;
}

void setvisualpage(int page)
{
    if (page != 0 && page != 1) return;
    display_mut().visual_page = page;
    changed();
}

// ---------------------------------------------------------------- state

void setcolor(int color) { st.color = clamp_colour(color); }

void setfillstyle(int pattern, int color)
{
    if (pattern < 0 || pattern > 12) {
        st.error = GR_ERROR;
        return;
    }
    st.fill_style = pattern;
    st.fill_color = clamp_colour(color);
}

void setlinestyle(int /*linestyle*/, unsigned /*upattern*/, int thickness)
{
    if (thickness != NORM_WIDTH && thickness != THICK_WIDTH) {
        st.error = GR_ERROR;
        return;
    }
    st.thickness = thickness;
}

void settextstyle(int font, int /*direction*/, int charsize)
{
    st.font = font == TRIPLEX_FONT ? TRIPLEX_FONT : DEFAULT_FONT;
    st.size = charsize;
}

void settextjustify(int horiz, int vert)
{
    if (horiz < LEFT_TEXT || horiz > CENTER_TEXT || vert < 0 || vert > 2) {
        st.error = GR_ERROR;
        return;
    }
    st.hjust = horiz;
    st.vjust = vert;
}

void moveto(int x, int y)
{
    st.cx = x;
    st.cy = y;
}

void moverel(int dx, int dy)
{
    st.cx += dx;
    st.cy += dy;
}

int getx() { return st.cx; }

int gety() { return st.cy; }

int getmaxx() { return SCREEN_W - 1; }

int getmaxy() { return SCREEN_H - 1; }

// ---------------------------------------------------------------- drawing

void line(int x1, int y1, int x2, int y2)
{
    draw_line(x1, y1, x2, y2);
    changed();
}

void lineto(int x, int y)
{
    draw_line(st.cx, st.cy, x, y);
    st.cx = x;
    st.cy = y;
    changed();
}

void rectangle(int left, int top, int right, int bottom)
{
    draw_line(left, top, right, top);
    draw_line(right, top, right, bottom);
    draw_line(right, bottom, left, bottom);
    draw_line(left, bottom, left, top);
    changed();
}

// Each quadrant is sampled once per column and once per row, so the outline
// is closed (no gap a four-way fill could pass) and symmetric about the centre.
void circle(int x, int y, int radius)
{
    if (radius < 0) return;
    unsigned char* page = active_page();
    const int c = st.color;
    const double rx = radius;
    const double ry = radius * 7750.0 / 10000.0;
    auto four = [&](int dx, int dy) {
        plot(page, x + dx, y + dy, c);
        plot(page, x - dx, y + dy, c);
        plot(page, x + dx, y - dy, c);
        plot(page, x - dx, y - dy, c);
    };
    for (int dx = 0; dx <= radius; ++dx) {
        const double t = 1.0 - (dx * dx) / (rx * rx);
        four(dx, static_cast<int>(std::floor(ry * std::sqrt(t > 0 ? t : 0.0) + 0.5)));
    }
    for (int dy = 0; dy <= static_cast<int>(ry); ++dy) {
        const double t = ry > 0 ? 1.0 - (dy * dy) / (ry * ry) : 0.0;
        four(static_cast<int>(std::floor(rx * std::sqrt(t > 0 ? t : 0.0) + 0.5)), dy);
    }
    changed();
}

int textwidth(const char* text)
{
    if (text == nullptr) return 0;
    if (st.font == DEFAULT_FONT) return 8 * text_size() * static_cast<int>(std::strlen(text));
    long units = 0;
    int count = 0;
    for (; text[count] != '\0'; ++count) units += stroke_advance(static_cast<unsigned char>(text[count]));
    return stroke_pixels(units) + STROKE_EXTRA * count;
}

// The stroked font's box runs from the capitals' top to the descenders'
// bottom, plus the stroke's own width.
int textheight(const char* /*text*/)
{
    if (st.font == DEFAULT_FONT) return 8 * text_size();
    return stroke_pixels(STROKE_DEPTH) + 3;
}

void outtext(const char* text)
{
    if (text == nullptr) return;
    const int w = textwidth(text);
    const int h = textheight(text);
    int left = st.cx, top = st.cy;
    if (st.hjust == CENTER_TEXT) left -= w / 2;
    if (st.vjust == CENTER_TEXT) top -= h / 2;
    if (st.vjust == BOTTOM_TEXT) top -= h - 1;

    const TextBox box{left, top, active_page(), st.color};
    if (st.font == DEFAULT_FONT)
        draw_bitmap_text(box, text);
    else
        draw_stroked_text(box, text);

    if (st.hjust == LEFT_TEXT) st.cx += w;
    changed();
}

// Scanline fill in two steps per span: find the span's ends on pixels not yet
// taken, then paint it. Only untaken pixels are ever tested against the
// border, so what the fill paints never bounds it.
void floodfill(int x, int y, int border)
{
    if (x < 0 || x >= SCREEN_W || y < 0 || y >= SCREEN_H) return;
    border = clamp_colour(border);
    unsigned char* page = active_page();
    if (page[y * SCREEN_W + x] == border) return;

    if (++fill_mark == 0) {
        std::memset(visited, 0, sizeof visited);
        fill_mark = 1;
    }
    auto row_at = [&](int row) {
        const auto b = static_cast<unsigned char>(border);
        return FillRow{page + row * SCREEN_W, visited + row * SCREEN_W, b * ONES, fill_mark * ONES, b, fill_mark};
    };

    std::size_t top = 0;
    auto push = [&](int sx, int sy, int from_left, int from_right, int dir) {
        if (top < sizeof seeds / sizeof seeds[0])
            seeds[top++] =
                Seed{static_cast<std::int16_t>(sx), static_cast<std::int16_t>(sy), static_cast<std::int16_t>(from_left),
                     static_cast<std::int16_t>(from_right), static_cast<std::int16_t>(dir)};
    };
    // Pushes a seed for every open run of row `ny` within a..b.
    auto seed_runs = [&](int ny, int a, int b, int left, int right, int dir) {
        if (ny < 0 || ny >= SCREEN_H || a > b) return;
        const FillRow next = row_at(ny);
        for (int nx = next.next_open(a, b); nx <= b; nx = next.next_open(nx, b)) {
            push(nx, ny, left, right, dir);
            nx = next.next_blocked(nx + 1, b);
        }
    };

    push(x, y, 1, 0, 0);
    while (top > 0) {
        const Seed s = seeds[--top];
        const FillRow here = row_at(s.y);
        if (here.blocked(s.x)) continue;
        const int left = here.prev_blocked(s.x - 1, 0) + 1;
        const int right = here.next_blocked(s.x + 1, SCREEN_W - 1) - 1;
        paint_span(page, s.y, left, right);
        if (s.dir == 0) {
            seed_runs(s.y - 1, left, right, left, right, -1);
            seed_runs(s.y + 1, left, right, left, right, 1);
            continue;
        }
        // Onwards in full; back towards the parent only where this span
        // reaches beyond it.
        seed_runs(s.y + s.dir, left, right, left, right, s.dir);
        seed_runs(s.y - s.dir, left, s.from_left - 1, left, right, -s.dir);
        seed_runs(s.y - s.dir, s.from_right + 1, right, left, right, -s.dir);
    }
    changed();
}

int getpixel(int x, int y)
{
    if (x < 0 || x >= SCREEN_W || y < 0 || y >= SCREEN_H) return 0;
    return display().pages[st.active][y * SCREEN_W + x];
}

void putpixel(int x, int y, int color)
{
    plot(active_page(), x, y, clamp_colour(color));
    changed();
}

}  // namespace tp
