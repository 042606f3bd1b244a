// The icon, drawn by the program at every installed size. The expected
// pixels were read off the drawn pictures: the colours are the game's
// palette, so a moved peg, a wrong colour or a wrong score shows here.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <map>
#include <vector>

#include "platform/present/icon.h"

namespace {

constexpr std::uint32_t SEE_THROUGH = 0x00000000, BLACK = 0xFF000000, BLUE = 0xFF0000AA, GREEN = 0xFF00AA00,
                        RED = 0xFFAA0000, BROWN = 0xFFAA5500, GREY = 0xFFAAAAAA, YELLOW = 0xFFFFFF55,
                        WHITE = 0xFFFFFFFF;

std::uint32_t at(const std::vector<std::uint32_t>& icon, int size, int x, int y)
{
    return icon[static_cast<std::size_t>(y) * size + x];
}

TEST(Icon, TheThemeHasEveryUsualSizeTheWindowUses64AndThePage192And512)
{
    const std::vector<int> sizes(std::begin(tp::present::ICON_SIZES), std::end(tp::present::ICON_SIZES));
    EXPECT_EQ(sizes, (std::vector<int>{16, 22, 24, 32, 48, 64, 128, 256}));
    EXPECT_EQ(tp::present::ICON_WINDOW_SIZE, 64);
    const std::vector<int> page(std::begin(tp::present::ICON_PAGE_SIZES), std::end(tp::present::ICON_PAGE_SIZES));
    EXPECT_EQ(page, (std::vector<int>{192, 512}));
    std::vector<int> all = sizes;
    all.insert(all.end(), page.begin(), page.end());
    for (const int size : all) {
        SCOPED_TRACE(size);
        const std::vector<std::uint32_t> icon = tp::present::draw_icon(size);
        ASSERT_EQ(icon.size(), static_cast<std::size_t>(size) * size);
        // Rounded corners: the very corner pixels are see-through.
        for (const std::uint32_t corner : {icon.front(), icon[size - 1], icon[icon.size() - size], icon.back()})
            EXPECT_EQ(corner >> 24, 0u);
    }
}

TEST(Icon, ThreeScoredRowsTheTopOneSolved)
{
    // The code is red, yellow, green. Rows from the top: the solved row with
    // three black diamonds; red green yellow, one black and two white; blue
    // yellow red, one black, one white and an empty hole. Scores fill the
    // lower diamond of a column first.
    struct Point {
        int size, x, y;
        std::uint32_t argb;
    };
    // clang-format off
    const Point points[] = {
        // The window's icon.
        {64, 0, 32, SEE_THROUGH}, {64, 2, 32, BLACK}, {64, 4, 32, BROWN},  // left edge: outside, rim, board
        {64, 32, 9, BROWN},                                                // the board above the top row
        {64, 13, 16, RED}, {64, 25, 16, YELLOW}, {64, 37, 16, GREEN},      // top row: pegs, then diamonds
        {64, 49, 12, BLACK}, {64, 49, 20, BLACK}, {64, 56, 20, BLACK},
        {64, 13, 32, RED}, {64, 25, 32, GREEN}, {64, 37, 32, YELLOW},      // middle row
        {64, 49, 35, BLACK}, {64, 49, 28, WHITE}, {64, 56, 35, WHITE},
        {64, 13, 47, BLUE}, {64, 25, 47, YELLOW}, {64, 37, 47, RED},       // bottom row
        {64, 49, 51, BLACK}, {64, 49, 43, WHITE}, {64, 56, 51, GREY},
        // The largest.
        {256, 0, 0, SEE_THROUGH}, {256, 10, 128, BLACK}, {256, 128, 38, BROWN},
        {256, 53, 66, RED}, {256, 102, 66, YELLOW}, {256, 151, 66, GREEN},
        {256, 197, 51, BLACK}, {256, 197, 81, BLACK}, {256, 225, 81, BLACK},
        {256, 53, 128, RED}, {256, 102, 128, GREEN}, {256, 151, 128, YELLOW},
        {256, 197, 142, BLACK}, {256, 197, 113, WHITE}, {256, 225, 142, WHITE},
        {256, 53, 189, BLUE}, {256, 102, 189, YELLOW}, {256, 151, 189, RED},
        {256, 197, 204, BLACK}, {256, 197, 174, WHITE}, {256, 225, 204, GREY},
        // The other sizes with whole pegs: the board, the top and the bottom row.
        {32, 16, 4, BROWN}, {32, 6, 8, RED}, {32, 12, 8, YELLOW}, {32, 18, 8, GREEN},
        {32, 6, 23, BLUE}, {32, 12, 23, YELLOW}, {32, 18, 23, RED},
        {48, 24, 7, BROWN}, {48, 10, 12, RED}, {48, 19, 12, YELLOW}, {48, 28, 12, GREEN},
        {48, 10, 35, BLUE}, {48, 19, 35, YELLOW}, {48, 28, 35, RED},
        {128, 64, 19, BROWN}, {128, 26, 33, RED}, {128, 51, 33, YELLOW}, {128, 75, 33, GREEN},
        {128, 26, 94, BLUE}, {128, 51, 94, YELLOW}, {128, 75, 94, RED},
    };
    // clang-format on
    std::map<int, std::vector<std::uint32_t>> icons;
    for (const Point& p : points) {
        auto [drawn, fresh] = icons.try_emplace(p.size);
        if (fresh) drawn->second = tp::present::draw_icon(p.size);
        EXPECT_EQ(at(drawn->second, p.size, p.x, p.y), p.argb)
            << p.size << "x" << p.size << " at " << p.x << "," << p.y;
    }
}

}  // namespace
