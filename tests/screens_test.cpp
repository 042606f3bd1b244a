// The text screens through whole-program replays: the main menu, the
// settings screen with its picker and error box, the instructions; and the
// frame drawn on a text window.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "game/run.h"
#include "platform/console.h"
#include "platform/machine.h"
#include "platform/replay/replay.h"
#include "platform/testing/queue_backend.h"
#include "screens/frames.h"
#include "tests/board_reference.h"

namespace {

using tp::replay::Shot;

using namespace ref;
enum : unsigned char { TL = 201, TR = 187, BL = 200, BR = 188, VERT = 186, HORZ = 205 };

// What a text screen must show: every cell's character and background; the
// foreground only where a visible character stands.
struct Expected {
    unsigned char ch[25][80];
    int bg[25][80];
    int fg[25][80];  // -1: not checked

    Expected()
    {
        for (int r = 0; r < 25; ++r)
            for (int c = 0; c < 80; ++c) {
                ch[r][c] = ' ';
                bg[r][c] = BLACK;
                fg[r][c] = -1;
            }
    }

    void fill(int left, int top, int right, int bottom, int back)
    {
        for (int r = top; r <= bottom; ++r)
            for (int c = left; c <= right; ++c) {
                ch[r - 1][c - 1] = ' ';
                bg[r - 1][c - 1] = back;
                fg[r - 1][c - 1] = -1;
            }
    }

    void text(int row, int col, const std::string& s, int fore, int back = -1)
    {
        for (std::size_t i = 0; i < s.size(); ++i) {
            const int c = col - 1 + static_cast<int>(i);
            ch[row - 1][c] = static_cast<unsigned char>(s[i]);
            fg[row - 1][c] = s[i] == ' ' ? -1 : fore;
            if (back >= 0) bg[row - 1][c] = back;
        }
    }

    void put(int row, int col, unsigned char c, int fore)
    {
        text(row, col, std::string(1, static_cast<char>(c)), fore);
    }

    void frame(int left, int top, int right, int bottom, const std::string& title = "")
    {
        for (int c = left + 1; c < right; ++c) {
            put(top, c, HORZ, WHITE);
            put(bottom, c, HORZ, WHITE);
        }
        for (int r = top + 1; r < bottom; ++r) {
            put(r, left, VERT, WHITE);
            put(r, right, VERT, WHITE);
        }
        put(top, left, TL, WHITE);
        put(top, right, TR, WHITE);
        put(bottom, left, BL, WHITE);
        put(bottom, right, BR, WHITE);
        if (!title.empty()) text(top, left + (right - left) / 2 - static_cast<int>(title.size()) / 2, title, WHITE);
    }

    // The first few differing cells, empty when the shot matches.
    std::string problems(const Shot& shot) const
    {
        if (shot.graphics()) return "a graphics page is on view";
        std::string out;
        int total = 0;
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c) {
                const unsigned char want = ch[r - 1][c - 1];
                const bool bad = shot.ch(c, r) != want || shot.bg(c, r) != bg[r - 1][c - 1] ||
                                 (fg[r - 1][c - 1] >= 0 && shot.fg(c, r) != fg[r - 1][c - 1]);
                if (bad && ++total <= 6) {
                    char line[160];
                    std::snprintf(line, sizeof line, "row %d col %d: got %d fg %d bg %d, want %d fg %d bg %d\n", r, c,
                                  shot.ch(c, r), shot.fg(c, r), shot.bg(c, r), want, fg[r - 1][c - 1],
                                  bg[r - 1][c - 1]);
                    out += line;
                }
            }
        if (total > 6) out += "... " + std::to_string(total) + " cells differ\n";
        return out;
    }
};

void title_line(Expected& s)
{
    s.fill(1, 1, 80, 1, CYAN);
    s.text(1, 28, "Tintpuzzler Version 1.00", WHITE);
}

struct Summary {
    int npegs;
    int ncolors;
    bool dup;
    long count;
    int level;
};

Expected menu_screen(const Summary& m = {4, 6, true, 1296, 17})
{
    Expected s;
    s.fill(1, 1, 80, 25, LIGHTGRAY);
    title_line(s);
    s.fill(27, 5, 57, 12, BLACK);
    s.fill(25, 4, 55, 11, CYAN);
    const char* entries[] = {"Instructions", "Change Game Settings", "Start Game", "Exit"};
    for (int i = 0; i < 4; ++i) {
        s.text(6 + i, 29, entries[i], BLUE);
        s.text(6 + i, 29, std::string(1, entries[i][0]), YELLOW);
    }
    s.frame(25, 4, 55, 11, " Main Menu ");
    s.fill(18, 15, 66, 24, BLACK);
    s.fill(16, 14, 64, 23, CYAN);
    s.text(16, 21, "Number of code positions: " + std::to_string(m.npegs), BLUE);
    s.text(17, 21, "Number of code colors: " + std::to_string(m.ncolors), BLUE);
    s.text(18, 21, std::string("Duplication of code colors allowed? ") + (m.dup ? "Yes" : "No"), BLUE);
    s.text(20, 21, "Possible code combinations: " + std::to_string(m.count), BLUE);
    s.text(21, 21, "Difficulty level (1 - 32): " + std::to_string(m.level), BLUE);
    s.frame(16, 14, 64, 23, " Current Game Settings ");
    return s;
}

// The settings screen. `editing` names the field whose picker runs ('P',
// 'C', 'D' or 0) and `at` the highlighted value (0 Y, 1 N in the D field).
struct Settings {
    int npegs = 4;
    int ncolors = 6;
    bool dup = true;
    long count = 1296;
    int level = 17;
    char editing = 0;
    int at = 0;
};

Expected settings_screen(const Settings& v = {})
{
    Expected s;
    s.fill(1, 1, 80, 25, LIGHTGRAY);
    title_line(s);
    s.fill(17, 6, 67, 18, BLACK);
    s.fill(15, 5, 65, 17, CYAN);
    s.text(7, 18, "Game Settings:", BLUE);
    s.text(8, 21, "Number of code Positions:  3  4  5  6", BLUE);
    s.text(9, 21, "Number of code Colors:   4  5  6  7  8", BLUE);
    s.text(10, 21, "Duplication of colors allowed?   Y  N", BLUE);
    s.text(12, 18, "Return to Main menu", BLUE);
    const int hot = v.editing ? BLUE : YELLOW;
    s.text(8, 36, "P", hot);
    s.text(9, 36, "C", hot);
    s.text(10, 21, "D", hot);
    s.text(12, 28, "M", hot);
    struct Field {
        char key;
        int row, first_col, minval, value;
    };
    const Field fields[] = {{'P', 8, 47, 3, v.npegs}, {'C', 9, 45, 4, v.ncolors}, {'D', 10, 53, 0, v.dup ? 0 : 1}};
    for (const Field& f : fields) {
        const bool edited = v.editing == f.key;
        const int value = edited ? v.at : f.value;
        const std::string shown = f.key == 'D' ? (value == 0 ? "Y" : "N") : std::to_string(value);
        s.text(f.row, f.first_col + 3 * (value - f.minval), " " + shown + " ", WHITE, edited ? GREEN : CYAN);
    }
    s.text(14, 20, "Possible code combinations: " + std::to_string(v.count), BLUE);
    s.text(15, 20, "Difficulty level (1 - 32): " + std::to_string(v.level), BLUE);
    s.frame(15, 5, 65, 17);
    return s;
}

Expected with_error_box(Expected s)
{
    s.fill(22, 8, 62, 15, BLACK);
    s.fill(20, 7, 60, 14, GREEN);
    s.text(8, 22, "If colors are not duplicated, number", BLUE);
    s.text(9, 22, "of postitions cannot exceed number of", BLUE);
    s.text(10, 22, "colors.  Please choose a different", BLUE);
    s.text(11, 22, "game setting.", BLUE);
    s.text(13, 28, "(Hit any key to continue.)", BLUE);
    s.frame(20, 7, 60, 14);
    return s;
}

Expected instructions_page()
{
    struct Line {
        int row, col, fg;
        const char* text;
    };
    const Line page[] = {
        {2, 3, WHITE, "Game Instructions:"},
        {3, 11, BLUE, "The object of the game is to deduce the color code sequence"},
        {4, 6, BLUE, "(selected by the computer) in as few tries as possible."},
        {5, 11, BLUE, "Use left and right arrow keys and the color 'hot keys' to input"},
        {6, 6, BLUE, "a code 'guess'. Hit <ENTER> key to enter your guess.  The accuracy"},
        {7, 6, BLUE, "of your guess will be scored and the results will be displayed to"},
        {8, 6, BLUE, "the right of that row as follows:"},
        {9, 15, BLUE, "-Each black diamond indicates that one of the entries of your"},
        {10, 21, BLUE, "guess contains the correct color in the correct position."},
        {11, 15, BLUE, "-Each white diamond indicates that you have entered a correct"},
        {12, 21, BLUE, "color, but not in the correct postion."},
        {13, 11, BLUE, "Continue entering rows of code guesses until you have 'cracked'"},
        {14, 6, BLUE, "the code."},
        {16, 3, WHITE, "Menu Commands:"},
        {17, 11, BLUE, "Letters highlighted in yellow designate 'hot keys'. Strike hot key"},
        {18, 6, BLUE, "to activate coresponding command.  Game settings may be changed by"},
        {19, 6, BLUE, "typing 'C' at the Main Menu, and then using hot keys, arrow keys, and"},
        {20, 6, BLUE, "<ENTER> key to select desired game settings."},
        {22, 3, WHITE, "Game Abort Option:"},
        {23, 11, BLUE, "Hit <ESC> key at any time to abort game and return to Main Menu."},
    };
    Expected s;
    s.fill(1, 1, 80, 25, CYAN);
    for (const Line& l : page) s.text(l.row, l.col, l.text, l.fg);
    return s;
}

Expected instructions_first_screen()
{
    Expected s = instructions_page();
    s.fill(12, 8, 72, 18, BLACK);
    s.fill(10, 7, 70, 17, GREEN);
    const char* note[] = {
        "The online game instructions are very brief,",
        "but hopefully will be enough to get you started.",
        "Detailed information regarding the operation of",
        "this program can be found in the TINTPUZL.DOC file",
        "distributed with this program.  If you have any",
        "questions or problems, feel free to contact",
        "Quillbrook Software.",
    };
    for (int i = 0; i < 7; ++i) s.text(9 + i, 16, note[i], BLUE);
    s.frame(10, 7, 70, 17);
    s.text(17, 28, " Hit any key to continue ", WHITE);
    return s;
}

Expected instructions_second_screen()
{
    Expected s = instructions_page();
    s.frame(1, 1, 80, 25);
    s.text(25, 23, " Hit any key to return to Main Menu ", WHITE);
    return s;
}

// Every script starts past the title page.
tp::replay::Result play(const std::string& keys) { return tp::replay::run(tp::run_game, "<ENTER> " + keys); }

// The replay ended with `status` (3: still waiting for a key) and each named
// shot shows its screen.
void expect_screens(const tp::replay::Result& r, int status,
                    const std::vector<std::pair<std::string, Expected>>& screens)
{
    EXPECT_EQ(r.status, status);
    for (const auto& [name, screen] : screens) EXPECT_EQ(screen.problems(r.shot(name)), "") << "shot " << name;
}

// ---------------------------------------------------------------- main menu

TEST(MainMenu, DefaultSettingsCellByCell) { expect_screens(play("@shot menu E"), 0, {{"menu", menu_screen()}}); }

TEST(MainMenu, SummaryFollowsTheSettingsChosen)
{
    struct Case {
        const char* keys;
        Summary shown;
    };
    const Case cases[] = {
        {"C D N <ENTER> M", {4, 6, false, 360, 11}},
        {"C P 6 <ENTER> C 8 <ENTER> M", {6, 8, true, 262144, 32}},
        {"c p 3 <ENTER> c 4 <ENTER> d n <ENTER> m", {3, 4, false, 24, 1}},
        {"C P <RIGHT> <ENTER> C <LEFT> <ENTER> D <RIGHT> <ENTER> M", {5, 5, false, 120, 4}},
        {"C D N <ENTER> M C D Y <ENTER> M", {4, 6, true, 1296, 17}},
    };
    for (const Case& c : cases) {
        const auto r = play(std::string(c.keys) + " @shot menu E");
        EXPECT_EQ(r.status, 0) << c.keys;
        EXPECT_EQ(menu_screen(c.shown).problems(r.shot("menu")), "") << c.keys;
    }
}

TEST(MainMenu, CommandsAndIgnoredKeys)
{
    // Del sends 0 then 83 ('S'), PgUp 0 then 73 ('I'): the scan code of an
    // extended key must never act as a command.
    expect_screens(play("@shot before 7 x <ESC> <ENTER> <SPACE> <DEL> <PGUP> <LEFT> <F1> @shot after E"), 0,
                   {{"before", menu_screen()}, {"after", menu_screen()}});

    const auto lower_exit = play("e");
    EXPECT_EQ(lower_exit.status, 0);

    const auto start = play("s @shot game <ESC> Y @shot back E");
    EXPECT_EQ(start.status, 0);
    EXPECT_TRUE(start.shot("game").graphics()) << "s starts a game";
    EXPECT_EQ(menu_screen().problems(start.shot("back")), "");
}

// ---------------------------------------------------------- settings screen

TEST(SettingsScreen, OpensWithTheCurrentValuesAndReturnsOnM)
{
    // Down arrow is 0 then 80 ('P'): only a real P opens the picker.
    expect_screens(play("C @shot settings <ESC> <DOWN> <DEL> x 5 @shot ignored m @shot menu E"), 0,
                   {{"settings", settings_screen()}, {"ignored", settings_screen()}, {"menu", menu_screen()}});
}

TEST(SettingsScreen, PickerPaths)
{
    struct Case {
        const char* keys;  // after C, each ends with a shot named "s"
        Settings shown;
    };
    auto editing = [](char field, int at) { return Settings{.editing = field, .at = at}; };
    auto done = [](int npegs, int ncolors, bool dup, long count, int level) {
        return Settings{.npegs = npegs, .ncolors = ncolors, .dup = dup, .count = count, .level = level};
    };
    const Case cases[] = {
        // The highlight follows the arrows; hot letters are blue meanwhile.
        {"P", editing('P', 4)},
        {"P <RIGHT>", editing('P', 5)},
        {"P <RIGHT> <RIGHT>", editing('P', 6)},
        {"P <RIGHT> <RIGHT> <ENTER>", done(6, 6, true, 46656, 30)},
        // The ends of a range hold.
        {"P 3 <LEFT> <LEFT>", editing('P', 3)},
        {"P 6 <RIGHT>", editing('P', 6)},
        {"C 8 <RIGHT>", editing('C', 8)},
        {"C 4 <LEFT>", editing('C', 4)},
        // Digits jump within the range; others are ignored.
        {"C 7", editing('C', 7)},
        {"C 3 9 0", editing('C', 6)},
        {"P 2 7 x <UP> <ESC>", editing('P', 4)},
        // The Y/N field: arrows, letters in either case, no digits.
        {"D <RIGHT>", editing('D', 1)},
        {"D <RIGHT> <LEFT>", editing('D', 0)},
        {"D <LEFT>", editing('D', 0)},
        {"D n", editing('D', 1)},
        {"D N y", editing('D', 0)},
        {"D 0 1", editing('D', 0)},
        {"d n <ENTER>", done(4, 6, false, 360, 11)},
        {"C 4 <ENTER> D N <ENTER>", done(4, 4, false, 24, 1)},
        {"p 5 <ENTER> c 5 <ENTER>", done(5, 5, true, 3125, 21)},
    };
    for (const Case& c : cases) {
        const auto r = play(std::string("C ") + c.keys + " @shot s");
        EXPECT_EQ(r.status, 3) << c.keys;  // still waiting for a key
        EXPECT_EQ(settings_screen(c.shown).problems(r.shot("s")), "") << c.keys;
    }
}

TEST(SettingsScreen, CountIsRewrittenWithoutLeftovers)
{
    // 262144 and 32 shrink step by step to 24 and 1 in place.
    expect_screens(play("C P 6 <ENTER> C 8 <ENTER> @shot big P 4 <ENTER> C 4 <ENTER> D N <ENTER> @shot small M E"), 0,
                   {{"big", settings_screen({.npegs = 6, .ncolors = 8, .count = 262144, .level = 32})},
                    {"small", settings_screen({.ncolors = 4, .dup = false, .count = 24, .level = 1})}});
}

TEST(SettingsScreen, ErrorBoxAndTheKeyThatClosesIt)
{
    // 4 colours without repeats, then 5 positions: impossible.
    const std::string impossible = "C 4 <ENTER> D N <ENTER> P 5 <ENTER> @shot box ";
    // The last playable count stays under the box.
    const Settings under{.npegs = 5, .ncolors = 4, .dup = false, .count = 24, .level = 1};
    const Settings zero{.npegs = 5, .ncolors = 4, .dup = false, .count = 0, .level = 0};

    // Any other key only closes the box; the redrawn screen shows 0 and 0.
    expect_screens(play("C " + impossible + "x @shot closed"), 3,
                   {{"box", with_error_box(settings_screen(under))}, {"closed", settings_screen(zero)}});

    // C closes the box and opens the colours picker at once.
    Settings picking = zero;
    picking.editing = 'C';
    picking.at = 4;
    expect_screens(play("C " + impossible + "C @shot picker 5 <ENTER> @shot fixed M @shot menu E"), 0,
                   {{"picker", settings_screen(picking)},
                    {"fixed", settings_screen({.npegs = 5, .ncolors = 5, .dup = false, .count = 120, .level = 4})},
                    {"menu", menu_screen({5, 5, false, 120, 4})}});

    // M cannot leave: the box comes back, now over the zero count.
    expect_screens(play("C " + impossible + "M @shot again x P 4 <ENTER> M @shot menu E"), 0,
                   {{"again", with_error_box(settings_screen(zero))}, {"menu", menu_screen({4, 4, false, 24, 1})}});

    // Switching repeats off with too few colours brings the box up as well.
    expect_screens(play("C P 6 <ENTER> C 5 <ENTER> D N <ENTER> @shot box"), 3,
                   {{"box", with_error_box(settings_screen(
                                {.npegs = 6, .ncolors = 5, .dup = false, .count = 15625, .level = 26}))}});
}

// -------------------------------------------------------------- instructions

TEST(Instructions, TwoScreensOneKeyEach)
{
    expect_screens(
        play("I @shot first <SPACE> @shot second <SPACE> @shot menu E"), 0,
        {{"first", instructions_first_screen()}, {"second", instructions_second_screen()}, {"menu", menu_screen()}});
}

TEST(Instructions, ExtendedKeysAnswerTwoWaits)
{
    // At the first prompt both codes of an arrow are used up: straight back
    // to the menu.
    expect_screens(play("i <LEFT> @shot menu E"), 0, {{"menu", menu_screen()}});

    // At the second prompt Del's scan code (83, 'S') is left for the menu,
    // which starts a game.
    const auto second = play("I <ENTER> <DEL> @shot game <ESC> Y E");
    EXPECT_EQ(second.status, 0);
    EXPECT_TRUE(second.shot("game").graphics());
}

// --------------------------------------------------------------- the frame

Shot screen_now()
{
    Shot s;
    s.screen = tp::display();
    return s;
}

TEST(WindowBorder, FullScreenFrameNeitherScrollsNorLeaksState)
{
    tp::testing::InstalledQueue machine;
    tp::reset_machine();
    tp::textmode(3);
    tp::window(1, 1, 80, 25);
    tp::textbackground(3);
    tp::clrscr();
    tp::textcolor(1);
    tp::gotoxy(3, 2);
    tp::cputs("inside");
    tp::gotoxy(80, 3);
    tp::cputs("E");  // an edge cell: the frame covers it
    tp::window_border(15, "");

    EXPECT_EQ(tp::wherex(), 1);
    EXPECT_EQ(tp::wherey(), 1);
    EXPECT_EQ(tp::_wscroll, 1);
    Expected s;
    s.fill(1, 1, 80, 25, CYAN);
    s.text(2, 3, "inside", BLUE);
    s.frame(1, 1, 80, 25);
    EXPECT_EQ(s.problems(screen_now()), "");

    // Text after the frame is in the frame's colour and wraps to the next
    // row again at the right edge.
    tp::gotoxy(79, 5);
    tp::cputs("ab");
    EXPECT_EQ(tp::wherex(), 1);
    EXPECT_EQ(tp::wherey(), 6);
    s.put(5, 79, 'a', WHITE);
    s.put(5, 80, 'b', WHITE);
    EXPECT_EQ(s.problems(screen_now()), "");
}

TEST(WindowBorder, TitlesSitInTheMiddleOfTheTopEdge)
{
    struct Case {
        int left, top, right, bottom;
        const char* title;
        int title_col;  // screen column of the title's first cell
    };
    const Case cases[] = {
        {25, 4, 55, 11, " Main Menu ", 35},
        {16, 14, 64, 23, " Current Game Settings ", 29},
        {11, 3, 20, 6, "ab", 14},  // even widths put it a column left of the middle
        {30, 10, 40, 12, "", 0},
    };
    tp::testing::InstalledQueue machine;
    for (const Case& c : cases) {
        tp::reset_machine();
        tp::textmode(3);
        tp::window(c.left, c.top, c.right, c.bottom);
        tp::textbackground(2);
        tp::clrscr();
        tp::window_border(15, c.title);
        Expected s;
        s.fill(1, 1, 80, 25, BLACK);
        s.fill(c.left, c.top, c.right, c.bottom, GREEN);
        s.frame(c.left, c.top, c.right, c.bottom);
        if (c.title_col) s.text(c.top, c.title_col, c.title, WHITE);
        EXPECT_EQ(s.problems(screen_now()), "") << c.title;
    }
}

}  // namespace
