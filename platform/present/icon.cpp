#include "platform/present/icon.h"

#include <cmath>

namespace tp::present {

namespace {

// Colours of the game's palette.
constexpr std::uint32_t BLACK = 0x000000, BLUE = 0x0000AA, GREEN = 0x00AA00, RED = 0xAA0000, BROWN = 0xAA5500,
                        GREY = 0xAAAAAA, YELLOW = 0xFFFF55, WHITE = 0xFFFFFF;

enum class Kind { rounded_square, circle, diamond };

// In a unit square, y downward. For the rounded square, r is the half side
// and corner the corner radius; for a diamond, r is the half diagonal.
struct Shape {
    Kind kind;
    double cx, cy, r, corner;
    std::uint32_t colour;
};

bool inside(const Shape& s, double px, double py)
{
    const double dx = std::fabs(px - s.cx), dy = std::fabs(py - s.cy);
    switch (s.kind) {
    case Kind::circle:
        return dx * dx + dy * dy <= s.r * s.r;
    case Kind::diamond:
        return dx + dy <= s.r;
    case Kind::rounded_square: {
        if (dx > s.r || dy > s.r) return false;
        const double ix = dx - (s.r - s.corner), iy = dy - (s.r - s.corner);
        return ix <= 0 || iy <= 0 || ix * ix + iy * iy <= s.corner * s.corner;
    }
    }
    return false;
}

// The code is red, yellow, green. From the bottom: blue yellow red scores
// one black and one white; red green yellow one black and two white; the
// top row solves it. Diamonds fill lower first, column by column.
struct Row {
    double y;
    std::uint32_t pegs[3];
    std::uint32_t diamonds[3];  // lower and upper of the first column, lower of the second
};
constexpr Row rows[] = {
    {0.26, {RED, YELLOW, GREEN}, {BLACK, BLACK, BLACK}},
    {0.50, {RED, GREEN, YELLOW}, {BLACK, WHITE, WHITE}},
    {0.74, {BLUE, YELLOW, RED}, {BLACK, WHITE, GREY}},
};
constexpr double PEG_X[] = {0.21, 0.40, 0.59};
constexpr double PEG_R = 0.078;
constexpr double OUTLINE = 0.022;
constexpr double DIAMOND_X[] = {0.77, 0.77, 0.88};
constexpr double DIAMOND_DY[] = {0.058, -0.058, 0.058};
constexpr double DIAMOND_R = 0.037;
constexpr double DIAMOND_OUTLINE = 0.015;

std::vector<Shape> picture()
{
    std::vector<Shape> s;
    s.push_back({Kind::rounded_square, 0.5, 0.5, 0.47, 0.13, BLACK});
    s.push_back({Kind::rounded_square, 0.5, 0.5, 0.47 - OUTLINE * 1.5, 0.13 - OUTLINE * 1.5, BROWN});
    for (const Row& row : rows) {
        for (int i = 0; i < 3; ++i) {
            s.push_back({Kind::circle, PEG_X[i], row.y, PEG_R + OUTLINE, 0, BLACK});
            s.push_back({Kind::circle, PEG_X[i], row.y, PEG_R, 0, row.pegs[i]});
        }
        for (int i = 0; i < 3; ++i) {
            const double cy = row.y + DIAMOND_DY[i];
            s.push_back({Kind::diamond, DIAMOND_X[i], cy, DIAMOND_R + DIAMOND_OUTLINE, 0, BLACK});
            s.push_back({Kind::diamond, DIAMOND_X[i], cy, DIAMOND_R, 0, row.diamonds[i]});
        }
    }
    return s;
}

}  // namespace

std::vector<std::uint32_t> draw_icon(int size)
{
    const std::vector<Shape> shapes = picture();
    std::vector<std::uint32_t> out(static_cast<std::size_t>(size) * size, 0);
    // Smooth edges at every size: each pixel is the mean of a grid of samples.
    constexpr int GRID = 4;
    std::vector<const Shape*> near;
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            // Only the shapes whose bounds reach this pixel, topmost first.
            const double x0 = static_cast<double>(px) / size, x1 = static_cast<double>(px + 1) / size;
            const double y0 = static_cast<double>(py) / size, y1 = static_cast<double>(py + 1) / size;
            near.clear();
            for (auto it = shapes.rbegin(); it != shapes.rend(); ++it)
                if (it->cx + it->r >= x0 && it->cx - it->r <= x1 && it->cy + it->r >= y0 && it->cy - it->r <= y1)
                    near.push_back(&*it);
            unsigned r = 0, g = 0, b = 0, covered = 0;
            for (int sy = 0; sy < GRID; ++sy) {
                for (int sx = 0; sx < GRID; ++sx) {
                    const double ux = (px + (sx + 0.5) / GRID) / size;
                    const double uy = (py + (sy + 0.5) / GRID) / size;
                    for (const Shape* shape : near) {
                        if (!inside(*shape, ux, uy)) continue;
                        r += shape->colour >> 16;
                        g += (shape->colour >> 8) & 0xFF;
                        b += shape->colour & 0xFF;
                        ++covered;
                        break;
                    }
                }
            }
            if (covered == 0) continue;
            const std::uint32_t alpha = covered * 255 / (GRID * GRID);
            out[static_cast<std::size_t>(py) * size + px] =
                alpha << 24 | (r / covered) << 16 | (g / covered) << 8 | (b / covered);
        }
    }
    return out;
}

}  // namespace tp::present
