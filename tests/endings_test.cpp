// Whole games through the replay: solved on the first and on the last row,
// lost after twelve rows, the blinking row, and the code's clock second.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/board_support.h"

namespace {

using namespace boardtest;

constexpr long CLOCK = 1000000000;
constexpr int WIN_LEN = 45;   // "Code solved!  Press any key to return to menu"
constexpr int LOSS_LEN = 56;  // "Sorry! Code not solved.  Press any key to return to menu"

std::string band_problem(const Page& p, int len)
{
    const std::string text = centred_text_problem(p, MESSAGE, len, MESSAGE_BAND, 27);
    if (!text.empty()) return text;
    const int area = (MESSAGE_BAND.x1 - MESSAGE_BAND.x0 + 1) * (MESSAGE_BAND.y1 - MESSAGE_BAND.y0 + 1);
    if (p.count(MESSAGE, MESSAGE_BAND) + p.count(BACK, MESSAGE_BAND) != area) return "other colours above the board";
    return "";
}

TEST(Endings, SolvedOnTheFirstAndOnTheLastRow)
{
    const std::string code = code_at(CLOCK);
    const std::string wrong = wrong_guess(code);
    const Geom g(4);
    for (int row : {1, 12}) {
        SCOPED_TRACE("solved on row " + std::to_string(row));
        std::string script = game_start();
        for (int i = 1; i < row; ++i) script += row_keys(wrong);
        // The leaving key is typed ahead, so the row shows its colours.
        const auto r = play(script + row_keys(code) + " @shot won x @shot menu E", CLOCK);
        ASSERT_EQ(r.status, 0) << r.error;
        const Page p = visible(r.shot("won"));
        EXPECT_EQ(band_problem(p, WIN_LEN), "");
        for (int n = 1; n <= 4; ++n) EXPECT_EQ(hole_colour(p, g, row, n), colour_of(code[n - 1])) << "hole " << n;
        for (int k = 0; k < 4; ++k) EXPECT_EQ(p.at(g.diamond_x(k), g.diamond_y(row, k)), 0) << "diamond " << k;
        EXPECT_EQ(p.count(CURSOR), 0);
        EXPECT_FALSE(r.shot("menu").graphics());
    }
}

TEST(Endings, LostAfterTwelveRowsWithoutShowingTheCode)
{
    const std::string code = code_at(CLOCK);
    const std::string wrong = wrong_guess(code);
    std::string rows;
    for (int i = 0; i < 12; ++i) rows += row_keys(wrong);
    const auto r = play(game_start() + " @shot board " + rows + " @shot lost x @shot menu E", CLOCK);
    ASSERT_EQ(r.status, 0) << r.error;
    const Geom g(4);
    const Page board = visible(r.shot("board")), lost = visible(r.shot("lost"));
    EXPECT_EQ(band_problem(lost, LOSS_LEN), "");
    // Nothing but the twelve played rows, their diamonds and the message changed.
    std::vector<Rect> allowed = {MESSAGE_BAND};
    for (int row = 1; row <= 12; ++row) {
        allowed.push_back({g.x[1] - 8, g.y[row] - 7, g.x[4] + 8, g.y[row] + 7});
        allowed.push_back({g.diamond_x(0) - 5, g.y[row] - 10, g.diamond_x(3) + 4, g.y[row] + 9});
        for (int n = 1; n <= 4; ++n) EXPECT_EQ(hole_colour(lost, g, row, n), colour_of(wrong[n - 1]));
    }
    EXPECT_EQ(lost.changes_outside(board, allowed), std::vector<std::string>{});
    EXPECT_EQ(lost.count(CURSOR), 0);
    EXPECT_FALSE(r.shot("menu").graphics());
}

TEST(Endings, TheRowBlinksUntilAKeyLands)
{
    const std::string code = code_at(CLOCK);
    const Geom g(4);
    struct Case {
        const char* wait;  // when the key arrives after the winning Enter
        bool coloured;     // the phase that the key finds
        double read_at;    // when the program takes the key
    };
    // A phase is drawn every 500 ms from the Enter on; the key is noticed
    // only before a phase, never during one.
    const Case cases[] = {{"", true, 0},
                          {"@wait 300", true, 500},
                          {"@wait 500", true, 500},
                          {"@wait 700", false, 1000},
                          {"@wait 1200", true, 1500},
                          {"@wait 1700", false, 2000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wait);
        const auto r = play(game_start() + row_keys(code) + " " + c.wait + " @shot flash x E", CLOCK);
        // One code leaves: the E that follows reaches the menu and ends the program.
        ASSERT_EQ(r.status, 0) << r.error;
        EXPECT_EQ(r.virtual_ms, c.read_at);
        const Page p = visible(r.shot("flash"));
        for (int n = 1; n <= 4; ++n) {
            const int want = c.coloured ? colour_of(code[n - 1]) : BACK;
            EXPECT_EQ(p.count(want, {g.x[n] - 4, g.y[1] - 2, g.x[n] + 4, g.y[1] + 2}), 45) << "hole " << n;
        }
        EXPECT_EQ(band_problem(p, WIN_LEN), "");
        for (int k = 0; k < 4; ++k) EXPECT_EQ(p.at(g.diamond_x(k), g.diamond_y(1, k)), 0) << "diamond " << k;
    }
}

TEST(Endings, GamesInTheSameSecondShareTheCode)
{
    const std::string code = code_at(CLOCK);
    // Two games in a row in the same second: the same row solves both.
    const auto r = play(game_start() + row_keys(code) + " x S" + row_keys(code) + " @shot second x E", CLOCK);
    ASSERT_EQ(r.status, 0) << r.error;
    EXPECT_EQ(band_problem(visible(r.shot("second")), WIN_LEN), "");
    // A later second chooses afresh.
    EXPECT_NE(code_at(CLOCK + 1), code);
}

}  // namespace
