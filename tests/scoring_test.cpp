// Row scoring: the counts of a guess against a code, and on the real board a
// row painted through the entry, a chosen code, and the diamonds read back
// from the page.
#include <gtest/gtest.h>

#include <string>

#include "game/rules.h"
#include "tests/board_support.h"

namespace {

using namespace boardtest;

struct Case {
    int npegs;
    std::string code, guess;
    int blacks, whites;
};

// Diamond k of row 1 shows this colour inside, with its outline intact.
std::string diamond_problem(const Page& p, const Geom& g, int k, int want)
{
    const int cx = g.diamond_x(k), cy = g.diamond_y(1, k);
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy)
            if (std::abs(dx) + std::abs(dy) <= 2 && p.at(cx + dx, cy + dy) != want)
                return "diamond " + std::to_string(k) + " inside is " + std::to_string(p.at(cx + dx, cy + dy));
    if (p.at(cx - 4, cy) != BOARD || p.at(cx, cy + 3) != BOARD || p.at(cx + 3, cy) != BOARD ||
        p.at(cx, cy - 4) != BOARD)
        return "diamond " + std::to_string(k) + " outline broken";
    return "";
}

// Arrays as the game keeps them, from position 1; entry 0 and the positions
// past the setting hold a colour both share, which must not count.
constexpr std::int16_t beyond_positions = 9;

void fill_positions(std::int16_t (&pegs)[7], const std::string& letters)
{
    for (auto& p : pegs) p = beyond_positions;
    for (std::size_t n = 0; n < letters.size(); ++n) pegs[n + 1] = static_cast<std::int16_t>(colour_of(letters[n]));
}

TEST(Scoring, CountsBlacksThenWhites)
{
    const Case cases[] = {
        {4, "KBGY", "KBGY", 4, 0},      // all black
        {6, "RGBYWK", "GBYWKR", 0, 6},  // all white
        {4, "RGBY", "WWKK", 0, 0},      // nothing in common
        {4, "RRKK", "KBRR", 0, 3},      // one K in the guess earns one white, not two
        {4, "RGBY", "RRRR", 1, 0},      // the code's one R is used up by the black
        {4, "RRGB", "RGGG", 2, 0},      // blacks first: the G in place is not spent on a white
        {4, "RRGB", "GRRR", 1, 2},      // repeats on both sides
        {6, "KKBBGG", "BBGGKK", 0, 6},  // every pair in the wrong place
        {3, "RGB", "RBG", 1, 2},        // the fewest positions
        {5, "RGBYW", "RBGKK", 1, 2},    // an odd count
    };
    for (const Case& c : cases) {
        std::int16_t guess[7], secret[7];
        fill_positions(guess, c.guess);
        fill_positions(secret, c.code);
        const tp::Score s = tp::score_guess(guess, secret, static_cast<std::int16_t>(c.npegs));
        EXPECT_EQ(s.blacks, c.blacks) << c.code << " against " << c.guess;
        EXPECT_EQ(s.whites, c.whites) << c.code << " against " << c.guess;
    }
}

TEST(Scoring, DiamondsForEachScore)
{
    const Case cases[] = {
        {4, "YYBB", "BYYB", 2, 2},     {4, "RGBY", "RRRR", 1, 0},     {4, "RRGB", "GRRR", 1, 2},
        {4, "RRKK", "KBRR", 0, 3},  // one K in the guess earns one white, not two
        {4, "RGBY", "WWKK", 0, 0},     {4, "KBGY", "KBGY", 4, 0},     {3, "RGB", "RBG", 1, 2},
        {3, "RGB", "RGW", 2, 0},       {5, "RGBYW", "RGBYW", 5, 0},   {5, "RGBYW", "RBGKK", 1, 2},
        {6, "RGBYWK", "GBYWKR", 0, 6}, {6, "KKBBGG", "BBGGKK", 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code + " against " + c.guess);
        Table table({c.npegs, 6, true});
        ASSERT_EQ(table.enter(row_keys(c.guess)), 1);
        for (int n = 1; n <= c.npegs; ++n) tp::code[n] = static_cast<std::int16_t>(colour_of(c.code[n - 1]));
        const int result = tp::checkrow();
        EXPECT_EQ(result, c.blacks == c.npegs ? -1 : 0);
        const Geom g(c.npegs);
        const Page p = table.page();
        for (int k = 0; k < c.npegs; ++k) {
            const int want = k < c.blacks ? 0 : k < c.blacks + c.whites ? 15 : BACK;
            EXPECT_EQ(diamond_problem(p, g, k, want), "");
        }
        // The guess itself is left as painted.
        for (int n = 1; n <= c.npegs; ++n) EXPECT_EQ(p.at(g.x[n], g.y[1]), colour_of(c.guess[n - 1]));
    }
}

TEST(Scoring, ScoresTheCurrentRowOnly)
{
    Table table({4, 6, true});
    for (int n = 1; n <= 4; ++n) tp::code[n] = static_cast<std::int16_t>(colour_of("RGBY"[n - 1]));
    ASSERT_EQ(table.enter(row_keys("RGWW")), 1);
    ASSERT_EQ(tp::checkrow(), 0);
    tp::rownum = 2;
    ASSERT_EQ(table.enter(row_keys("YBGR")), 1);
    ASSERT_EQ(tp::checkrow(), 0);
    const Geom g(4);
    const Page p = table.page();
    // Row 1: two blacks; row 2: four whites, in its own diamonds.
    const int row1[] = {0, 0, BACK, BACK};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(p.at(g.diamond_x(k), g.diamond_y(1, k)), row1[k]) << "row 1 diamond " << k;
        EXPECT_EQ(p.at(g.diamond_x(k), g.diamond_y(2, k)), 15) << "row 2 diamond " << k;
        EXPECT_EQ(p.at(g.diamond_x(k), g.diamond_y(3, k)), BACK) << "row 3 diamond " << k;
    }
}

}  // namespace
