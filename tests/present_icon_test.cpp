// The icon, drawn by the program at every installed size.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/present/icon.h"

namespace {

std::uint32_t at(const std::vector<std::uint32_t>& icon, int size, double ux, double uy)
{
    return icon[static_cast<std::size_t>(uy * size) * size + static_cast<std::size_t>(ux * size)];
}

TEST(Icon, EverySizeShowsTheBoardWithItsPegs)
{
    // Opaque colours at points of the unit square: the board, the pegs of
    // the solved top row and of the bottom row.
    struct Point {
        double x, y;
        std::uint32_t argb;
    };
    const Point points[] = {
        {0.50, 0.15, 0xFFAA5500},  // the board between the rows
        {0.21, 0.26, 0xFFAA0000}, {0.40, 0.26, 0xFFFFFF55}, {0.59, 0.26, 0xFF00AA00},
        {0.21, 0.74, 0xFF0000AA}, {0.40, 0.74, 0xFFFFFF55}, {0.59, 0.74, 0xFFAA0000},
    };
    for (const int size : tp::present::ICON_SIZES) {
        SCOPED_TRACE(size);
        const std::vector<std::uint32_t> icon = tp::present::draw_icon(size);
        ASSERT_EQ(icon.size(), static_cast<std::size_t>(size) * size);
        // Rounded corners: the very corner pixels are see-through.
        for (const std::uint32_t corner : {icon.front(), icon[size - 1], icon[icon.size() - size], icon.back()})
            EXPECT_EQ(corner >> 24, 0u);
        if (size < 32) continue;  // smaller pegs are a few blended pixels
        for (const Point& p : points) EXPECT_EQ(at(icon, size, p.x, p.y), p.argb) << p.x << "," << p.y;
    }
}

TEST(Icon, ScoresFillLowerDiamondFirst)
{
    constexpr int size = 256;
    const std::vector<std::uint32_t> icon = tp::present::draw_icon(size);
    // Bottom row: one black (lower), one white (upper), the third empty.
    EXPECT_EQ(at(icon, size, 0.77, 0.74 + 0.058), 0xFF000000u);
    EXPECT_EQ(at(icon, size, 0.77, 0.74 - 0.058), 0xFFFFFFFFu);
    EXPECT_EQ(at(icon, size, 0.88, 0.74 + 0.058), 0xFFAAAAAAu);
}

}  // namespace
