// Guess entry on the board: the cursor, the colour keys, Enter and the Esc
// prompt, read from replay shots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/board_support.h"

namespace {

using namespace boardtest;

// The row-1 holes with the cursor between them, where entry may change pixels.
Rect row_area(const Geom& g, int row) { return {g.x[1] - 8, g.y[row] - 7, g.x[g.npegs] + 8, g.y[row] + 7}; }

// Each case starts a game, shoots the fresh board, types the keys and shoots again. Status 3 is
// the result expected of these scripts, which stop while the game is still running.
TEST(Entry, CursorMovesWithinTheRowAndLeavesHolesAsTheyWere)
{
    // `s` sets the number of positions and the number of colours, and `hole` is where the cursor
    // must end.
    struct Case {
        Settings s;
        std::string keys;
        int hole;
    };
    // The cursor stops at both ends of the row. Two LEFTs from hole 1 stay on hole 1, and five
    // RIGHTs on four holes stop at hole 4. HOME, DEL, UP, F1 and END leave the cursor on hole 2,
    // where the one RIGHT put it.
    const Case cases[] = {
        {{4, 6, true}, "", 1},
        {{4, 6, true}, "<LEFT> <LEFT>", 1},
        {{4, 6, true}, "<RIGHT>", 2},
        {{4, 6, true}, "<RIGHT> <RIGHT> <RIGHT> <RIGHT> <RIGHT>", 4},
        {{4, 6, true}, "<RIGHT> <RIGHT> <LEFT>", 2},
        {{4, 6, true}, "<RIGHT> <HOME> <DEL> <UP> <F1> <END>", 2},
        {{3, 6, true}, "<RIGHT> <RIGHT> <RIGHT> <RIGHT>", 3},
        {{6, 6, true}, "<RIGHT> <RIGHT> <RIGHT> <RIGHT> <RIGHT> <RIGHT> <RIGHT>", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.s.npegs) + " positions: " + c.keys);
        const auto r = play(game_start(c.s) + " @shot board " + c.keys + " @shot moved");
        ASSERT_EQ(r.status, 3) << r.error;
        const Geom g(c.s.npegs);
        const Page board = visible(r.shot("board")), moved = visible(r.shot("moved"));
        EXPECT_EQ(cursor_problem(moved, g, 1, c.hole), "");
        // Only the cursor's own pixels differ from the fresh board.
        const Rect old_plus{g.x[1] - 3, g.y[1] - 3, g.x[1] + 3, g.y[1] + 3};
        // When `hole` is 1, both boxes are the same 7x7 square around hole 1.
        const Rect new_plus{g.x[c.hole] - 3, g.y[1] - 3, g.x[c.hole] + 3, g.y[1] + 3};
        EXPECT_EQ(moved.changes_outside(board, {old_plus, new_plus}), std::vector<std::string>{});
        // A hole the cursor passed over keeps the background at its centre, so moving never paints
        // a hole.
        for (int n = 1; n <= c.s.npegs; ++n)
            if (n != c.hole) {
                EXPECT_EQ(moved.at(g.x[n], g.y[1]), BACK) << "hole " << n;
            }
    }
}

// With 4, 6 and 8 colours, each of the 19 keys is typed into hole 1 and followed by its own shot.
TEST(Entry, ColourKeysFollowTheColoursInPlay)
{
    // Each key that is not in play follows one that is, so an ignored key
    // shows as the previous colour staying.
    const std::string keys = "KrBwGmYcRkWbMgCy1X?";
    for (int ncolors : {4, 6, 8}) {
        SCOPED_TRACE(std::to_string(ncolors) + " colours");
        std::string script = game_start({4, ncolors, true});
        for (std::size_t i = 0; i < keys.size(); ++i)
            script += std::string(" ") + keys[i] + " @shot k" + std::to_string(i);
        const auto r = play(script);
        ASSERT_EQ(r.status, 3) << r.error;
        const Geom g(4);
        int want = BACK;
        // `want` starts as the background and takes the colour of each key that is in play. A key
        // whose colour is out of play, or that has no colour, leaves `want` unchanged, so the hole
        // must still show the last accepted colour.
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const int c = colour_of(keys[i]);
            if (in_play(c, ncolors)) want = c;
            const Page p = visible(r.shot("k" + std::to_string(i)));
            EXPECT_EQ(hole_colour(p, g, 1, 1), want) << "after " << keys[i];
            EXPECT_EQ(cursor_problem(p, g, 1, 1), "") << "after " << keys[i];
            EXPECT_EQ(p.at(g.x[1] - 4, g.y[1] + 1), want) << "the fill covers the whole hole";
        }
    }
}

// Enter typed twice must leave the page pixel for pixel as it was, with the cursor still in place.
TEST(Entry, EnterRefusedWhileAHoleIsEmpty)
{
    const Geom g(4);
    struct Case {
        std::string keys;
        int hole;  // where the cursor stands
    };
    // In the last case, K fills hole 1 and B fills hole 2. X, 9 and Z are ignored, and the first
    // LEFT brings the cursor back to hole 1. The second LEFT stops there, and RIGHT returns it to
    // hole 2, so holes 3 and 4 stay empty.
    const Case cases[] = {
        {"K <RIGHT> B <RIGHT> G <RIGHT>", 4},            // on the empty hole
        {"<RIGHT> B <RIGHT> G <RIGHT> Y", 4},            // the first hole empty
        {"K <RIGHT> B X 9 <LEFT> <LEFT> <RIGHT> Z", 2},  // after ignored keys
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const auto r = play(game_start() + " " + c.keys + " @shot before <ENTER> <ENTER> @shot after");
        ASSERT_EQ(r.status, 3) << r.error;
        EXPECT_TRUE(visible(r.shot("after")).same(visible(r.shot("before"))));
        EXPECT_EQ(cursor_problem(visible(r.shot("after")), g, 1, c.hole), "");
    }
}

TEST(Entry, EnterOnAFullRowErasesTheCursor)
{
    // A guess that differs from the code keeps the game going, so the confirmed row is followed by
    // row 2.
    const std::string code = code_at(1000000000);
    const std::string guess = wrong_guess(code);
    const Geom g(4);
    // Confirmed with the cursor on hole 2, after repainting hole 1.
    const auto r = play(game_start() + " Y" + row_keys(guess, false) + " <LEFT> <LEFT> <LEFT> " + guess[0] +
                        " <RIGHT> <ENTER> @shot row2");
    ASSERT_EQ(r.status, 3) << r.error;
    const Page p = visible(r.shot("row2"));
    EXPECT_EQ(p.count(CURSOR, row_area(g, 1)), 0);
    for (int n = 1; n <= 4; ++n) {
        const int want = colour_of(guess[n - 1]);
        // Each hole's 5x5 centre, 25 pixels, is fully in its guessed colour, so erasing the cursor
        // left no marks on the holes.
        EXPECT_EQ(p.count(want, {g.x[n] - 2, g.y[1] - 2, g.x[n] + 2, g.y[1] + 2}), 25) << "hole " << n;
    }
    // After Enter, the cursor stands on hole 1 of row 2.
    EXPECT_EQ(cursor_problem(p, g, 2, 1), "");
}

TEST(Entry, EscapePromptAndItsAnswers)
{
    const Geom g(4);
    const int prompt_len = 29;  // "Terminate current game? (Y/N)"
    struct Case {
        std::string before, answer;
        std::string effect;
    };
    // N, n, x and Esc dismiss the prompt and change nothing. B, RIGHT and Enter dismiss it and
    // also act as they would without the prompt.
    const Case cases[] = {
        {"K", "N", "nothing"},
        {"K", "n", "nothing"},
        {"K", "x", "nothing"},
        {"K", "<ESC>", "nothing"},
        {"K", "B", "hole 1 blue"},
        {"K", "<RIGHT>", "cursor on hole 2"},
        {"K <RIGHT> B <RIGHT> G <RIGHT> Y", "<ENTER>", "row confirmed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const auto r =
            play(game_start() + " " + c.before + " @shot before <ESC> @shot prompt " + c.answer + " @shot after");
        ASSERT_EQ(r.status, 3) << r.error;
        const Page before = visible(r.shot("before")), prompt = visible(r.shot("prompt")),
                   after = visible(r.shot("after"));
        EXPECT_EQ(centred_text_problem(prompt, MESSAGE, prompt_len, MESSAGE_BAND, 27), "");
        // The band's bounds are inclusive, so its area is (x1 - x0 + 1) by (y1 - y0 + 1). The two
        // counts fill it only if the band holds nothing but message text and background.
        EXPECT_EQ(prompt.count(MESSAGE, MESSAGE_BAND) + prompt.count(BACK, MESSAGE_BAND),
                  (MESSAGE_BAND.x1 - MESSAGE_BAND.x0 + 1) * (MESSAGE_BAND.y1 - MESSAGE_BAND.y0 + 1));
        EXPECT_EQ(prompt.changes_outside(before, {MESSAGE_BAND}), std::vector<std::string>{});
        // The prompt is gone without a trace whatever the answer did.
        EXPECT_EQ(after.count(MESSAGE, MESSAGE_BAND), 0);
        EXPECT_EQ(after.count(BACK, MESSAGE_BAND),
                  (MESSAGE_BAND.x1 - MESSAGE_BAND.x0 + 1) * (MESSAGE_BAND.y1 - MESSAGE_BAND.y0 + 1));
        // The `effect` text picks which check applies to the page after the answer.
        if (c.effect == "nothing") {
            EXPECT_TRUE(after.same(before));
        } else if (c.effect == "hole 1 blue") {
            EXPECT_EQ(hole_colour(after, g, 1, 1), 1);
            EXPECT_EQ(after.changes_outside(before, {row_area(g, 1)}), std::vector<std::string>{});
        } else if (c.effect == "cursor on hole 2") {
            EXPECT_EQ(cursor_problem(after, g, 1, 2), "");
        } else {
            EXPECT_EQ(cursor_problem(after, g, 2, 1), "");
            EXPECT_EQ(after.count(CURSOR, row_area(g, 1)), 0);
        }
    }
}

// The second Esc answers the prompt and removes it, and the third brings it back.
TEST(Entry, EscapeAgainAfterAnAnswerShowsThePromptAgain)
{
    const auto r = play(game_start() + " <ESC> <ESC> @shot gone <ESC> @shot back");
    ASSERT_EQ(r.status, 3) << r.error;
    EXPECT_EQ(visible(r.shot("gone")).count(MESSAGE, MESSAGE_BAND), 0);
    EXPECT_EQ(centred_text_problem(visible(r.shot("back")), MESSAGE, 29, MESSAGE_BAND, 27), "");
}

// Each script abandons with Y or y, either on row 1 or after eleven wrong rows, on row 12.
// Abandoning returns to the menu, where E ends the program with status 0.
TEST(Entry, EscapeAndYesAbandonsOnAnyRow)
{
    const std::string wrong = wrong_guess(code_at(1000000000));
    std::string eleven;
    for (int i = 0; i < 11; ++i) eleven += row_keys(wrong);
    for (const std::string& rows : {std::string(), eleven}) {
        for (const char* yes : {"Y", "y"}) {
            SCOPED_TRACE(std::string(yes) + (rows.empty() ? " on row 1" : " on row 12"));
            const auto r = play(game_start() + rows + " K <ESC> @shot prompt " + yes + " @shot menu E");
            EXPECT_EQ(r.status, 0) << r.error;
            // The menu is drawn on the text screen, not in graphics.
            EXPECT_FALSE(r.shot("menu").graphics());
            // The prompt was on screen before it was answered.
            EXPECT_EQ(visible(r.shot("prompt")).count(MESSAGE, MESSAGE_BAND) > 0, true);
        }
    }
}

}  // namespace
