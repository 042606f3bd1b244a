// Glyph shapes of the stroked font. Each glyph is a path:
//   M x,y              lift the pen and move
//   L x,y              draw a straight line
//   A cx,cy,rx,ry,a,b  draw an elliptic arc from angle a to angle b in degrees
//                      (0 = right, 90 = up); from a pen that is down the arc is
//                      joined to the path with a line
// Bowls of the small letters share one ellipse (A6.5,16,6.5,8,...) so that
// a, b, d, g, p and q match.
#include "platform/strokefont.h"

#include <cmath>
#include <numbers>

namespace tp {

namespace {

// One entry of the font: the character it draws, its ink width and its path in the commands
// described above, all in font units.
struct Glyph {
    char ch;
    int width;  // ink width in units; the advance adds the letter gap
    const char* path;
};

// Font units added after every glyph's ink, so 'A' (width 16) advances 20 units.
constexpr int GAP = 4;
// Advance of a blank and of every character the table lacks.
constexpr int BLANK_ADVANCE = 10;

// Searched in order, so the first entry for a character wins. A width of 0 marks a glyph whose ink
// is one vertical line, such as 'I'; it still advances GAP units.
constexpr Glyph glyphs[] = {
    {'A', 16, "M0,24 L8,0 L16,24 M3,15 L13,15"},
    {'B', 15, "M0,24 L0,0 L7,0 A7,6,6,6,90,-90 L0,12 M7,12 A7,18,7,6,90,-90 L0,24"},
    {'C', 16, "A9,12,9,12,45,315"},
    {'D', 16, "M0,0 L0,24 L5,24 A5,12,11,12,-90,90 L0,0"},
    {'E', 13, "M13,0 L0,0 L0,24 L13,24 M0,12 L10,12"},
    {'F', 13, "M13,0 L0,0 L0,24 M0,12 L10,12"},
    {'G', 18, "A9,12,9,12,40,360 L18,24 M11,13 L18,13"},
    {'H', 16, "M0,0 L0,24 M16,0 L16,24 M0,12 L16,12"},
    {'I', 0, "M0,0 L0,24"},
    {'J', 12, "M12,0 L12,18 A6,18,6,6,0,-180"},
    {'K', 15, "M0,0 L0,24 M15,0 L0,15 M5,10 L15,24"},
    {'L', 12, "M0,0 L0,24 L12,24"},
    {'M', 18, "M0,24 L0,0 L9,16 L18,0 L18,24"},
    {'N', 16, "M0,24 L0,0 L16,24 L16,0"},
    {'O', 18, "A9,12,9,12,0,360"},
    {'P', 14, "M0,24 L0,0 L7,0 A7,6.5,7,6.5,90,-90 L0,13"},
    {'Q', 18, "A9,12,9,12,0,360 M11,17 L18,25"},
    {'R', 15, "M0,24 L0,0 L7,0 A7,6.5,7,6.5,90,-90 L0,13 M7,13 L15,24"},
    {'S', 15, "A7.5,6,7,6,20,270 A7.5,18,7.5,6,90,-160"},
    {'T', 12, "M0,0 L12,0 M6,0 L6,24"},
    {'U', 16, "M0,0 L0,19 A5,19,5,5,180,270 L11,24 A11,19,5,5,270,360 L16,0"},
    {'V', 16, "M0,0 L8,24 L16,0"},
    {'W', 22, "M0,0 L5,24 L11,6 L17,24 L22,0"},
    {'X', 16, "M0,0 L16,24 M16,0 L0,24"},
    {'Y', 16, "M0,0 L8,12 L16,0 M8,12 L8,24"},
    {'Z', 15, "M0,0 L15,0 L0,24 L15,24"},

    {'a', 13, "A6.5,16,6.5,8,0,360 M13,8 L13,24"},
    {'b', 13, "M0,0 L0,24 A6.5,16,6.5,8,180,540"},
    {'c', 12, "A6.5,16,6.5,8,45,315"},
    {'d', 13, "A6.5,16,6.5,8,0,360 M13,0 L13,24"},
    {'e', 13, "M0,16 L13,16 A6.5,16,6.5,8,0,310"},
    {'f', 11, "M4,24 L4,5 A8,5,4,4,180,45 M0,9 L9,9"},
    {'g', 13, "A6.5,16,6.5,8,0,360 M13,8 L13,28 A6.5,28,6.5,4,0,-180"},
    {'h', 12, "M0,0 L0,24 M0,14 A6,14,6,6,180,0 L12,24"},
    {'i', 0, "M0,8 L0,24 M0,2 L0,3"},
    {'j', 6, "M6,8 L6,28 A3,28,3,4,0,-180 M6,2 L6,3"},
    {'k', 12, "M0,0 L0,24 M12,8 L0,18 M4,15 L12,24"},
    {'l', 0, "M0,0 L0,24"},
    {'m', 20, "M0,24 L0,8 M0,13 A5,13,5,5,180,0 L10,24 M10,13 A15,13,5,5,180,0 L20,24"},
    {'n', 12, "M0,24 L0,8 M0,14 A6,14,6,6,180,0 L12,24"},
    {'o', 14, "A7,16,7,8,0,360"},
    {'p', 13, "M0,8 L0,32 A6.5,16,6.5,8,180,540"},
    {'q', 13, "A6.5,16,6.5,8,0,360 M13,8 L13,32"},
    {'r', 10, "M0,24 L0,8 M0,15 A7,15,7,7,180,60"},
    {'s', 12, "A6,12,5.5,4,20,270 A6,20,6,4,90,-160"},
    {'t', 9, "M3,2 L3,21 A7,21,4,3,180,270 L9,24 M0,8 L9,8"},
    {'u', 12, "M0,8 L0,18 A6,18,6,6,180,360 M12,8 L12,24"},
    {'v', 12, "M0,8 L6,24 L12,8"},
    {'w', 18, "M0,8 L4.5,24 L9,11 L13.5,24 L18,8"},
    {'x', 12, "M0,8 L12,24 M12,8 L0,24"},
    {'y', 12, "M0,8 L6,24 M12,8 L3,32"},
    {'z', 12, "M0,8 L12,8 L0,24 L12,24"},

    {'0', 13, "A6.5,12,6.5,12,0,360"},
    {'1', 7, "M2,5 L7,0 L7,24"},
    {'2', 13, "A6.5,6.5,6.5,6.5,160,-40 L0,24 L13,24"},
    {'3', 13, "A6.5,6,6,6,150,-90 A6.5,18,6.5,6,90,-150"},
    {'4', 13, "M10,24 L10,0 L0,17 L13,17"},
    {'5', 13, "M12,0 L1.5,0 L0.8,11 A6.5,16,6.5,8,140,-150"},
    {'6', 13, "A6.5,12,6.5,12,60,180 L0,17 A6.5,17,6.5,7,180,540"},
    {'7', 13, "M0,0 L13,0 L4,24"},
    {'8', 13, "A6.5,6,5.5,6,0,360 A6.5,18,6.5,6,0,360"},
    {'9', 13, "A6.5,7,6.5,7,0,360 M13,7 L13,12 A6.5,12,6.5,12,0,-120"},

    {'.', 1, "M0,23 L1,23 L1,24 L0,24"},
    {',', 1, "M1,23 L1,24 L0,28"},
    {'!', 0, "M0,0 L0,17 M0,23 L0,24"},
    {'?', 12, "A6,6,6,6,160,-90 L6,17 M6,23 L6,24"},
    {'-', 10, "M0,14 L10,14"},
    {'(', 4, "A8,12,8,14,120,240"},
    {')', 4, "A-4,12,8,14,60,-60"},
    {':', 0, "M0,10 L0,11 M0,23 L0,24"},
    {'\'', 0, "M0,0 L0,6"},
    {'"', 5, "M0,0 L0,6 M5,0 L5,6"},
    {'=', 14, "M0,9 L14,9 M0,17 L14,17"},
    {'<', 14, "M14,3 L0,13 L14,23"},
    {'>', 14, "M0,3 L14,13 L0,23"},
    {'/', 12, "M12,0 L0,24"},
    {'+', 14, "M7,6 L7,20 M0,13 L14,13"},
};

// Linear search. Null means the character has no glyph, which stroke_advance treats as a blank and
// stroke_glyph as nothing to draw. Every entry is ASCII, so bytes above 127 find nothing.
const Glyph* find_glyph(unsigned char c)
{
    for (const Glyph& g : glyphs)
        if (static_cast<unsigned char>(g.ch) == c) return &g;
    return nullptr;
}

int to_pixel(double units, double scale) { return static_cast<int>(std::floor(units * scale + 0.5)); }

// Reads `count` comma-separated numbers such as -4 or 6.5; returns where it
// stopped. Hand-made so that no locale can change the decimal point.
const char* read_numbers(const char* p, double* out, int count)
{
    // Expects well-formed paths: a missing number reads as 0 without moving p, and no plus sign or
    // exponent is understood. "-4,12" gives -4 and then 12.
    for (int i = 0; i < count; ++i) {
        bool negative = *p == '-';
        if (negative) ++p;
        double value = 0.0;
        while (*p >= '0' && *p <= '9') value = value * 10.0 + (*p++ - '0');
        if (*p == '.') {
            ++p;
            // Each digit after the point is weighted by its place: "6.5" gives 6 + 5 * 0.1.
            for (double place = 0.1; *p >= '0' && *p <= '9'; place /= 10.0) value += (*p++ - '0') * place;
        }
        out[i] = negative ? -value : value;
        // Only one comma is consumed; a blank after a number is left for stroke_glyph's loop to
        // skip.
        if (*p == ',') ++p;
    }
    return p;
}

}  // namespace

// The result is in font units; the caller multiplies by its own scale.
int stroke_advance(unsigned char c)
{
    if (c == ' ') return BLANK_ADVANCE;
    const Glyph* g = find_glyph(c);
    return g != nullptr ? g->width + GAP : BLANK_ADVANCE;
}

// One pen position, px and py, carries across all commands of the path. Each piece sent to the
// sink starts where the last one ended, which is how pieces of one stroke share end points
// exactly.
void stroke_glyph(unsigned char c, double scale, StrokeSink sink, void* ctx)
{
    const Glyph* g = find_glyph(c);
    if (g == nullptr) return;
    bool pen_down = false;
    int px = 0, py = 0;
    // Draws from the pen to (x, y) only when the pen is down, then moves the pen there either way.
    auto draw_to = [&](int x, int y) {
        if (pen_down) sink(ctx, px, py, x, y);
        px = x;
        py = y;
        pen_down = true;
    };
    const char* p = g->path;
    while (*p != '\0') {
        // Any character other than M, L or A, such as the blank between commands, is read and
        // ignored.
        char op = *p++;
        if (op == 'M' || op == 'L') {
            double v[2];
            p = read_numbers(p, v, 2);
            // Rounded before drawing, so pieces that join meet on the very same pixel.
            int x = to_pixel(v[0], scale), y = to_pixel(v[1], scale);
            if (op == 'M') {
                px = x;
                py = y;
                pen_down = true;
            } else {
                draw_to(x, y);
            }
        } else if (op == 'A') {
            double v[6];
            p = read_numbers(p, v, 6);
            const double cx = v[0], cy = v[1], rx = v[2], ry = v[3];
            const double a0 = v[4] * std::numbers::pi / 180.0, a1 = v[5] * std::numbers::pi / 180.0;
            // Chords about two pixels long keep the curve smooth at every size.
            const double length = std::fabs(a1 - a0) * (rx > ry ? rx : ry) * scale;
            // For 'O' at scale 2: the span is 2π, the larger radius is 12, so length ≈ 150.8
            // pixels and steps = 75 + 4 = 79 chords. The + 4 gives even a tiny arc a few chords.
            int steps = static_cast<int>(length / 2.0) + 4;
            for (int i = 0; i <= steps; ++i) {
                // A falling span such as 90 to -90 runs clockwise. A span past 360, such as 180 to
                // 540, makes a full turn starting at the left, where the bowls of b and p meet
                // their stems.
                double a = a0 + (a1 - a0) * i / steps;
                int x = to_pixel(cx + rx * std::cos(a), scale);
                // Subtracted because font y grows downward while angle 90 points up.
                int y = to_pixel(cy - ry * std::sin(a), scale);
                // An arc that opens a path starts its pen at its first point without drawing.
                // After M or L, the first point is joined to the pen with a line instead.
                if (i == 0 && !pen_down) {
                    px = x;
                    py = y;
                    pen_down = true;
                } else if (x != px || y != py) {
                    // Points that round onto the pen's pixel are skipped, so no zero-length piece
                    // reaches the sink.
                    draw_to(x, y);
                }
            }
        }
        // blanks between commands
    }
}

}  // namespace tp
