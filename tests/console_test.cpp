// The text console: windows, wrapping and scrolling, control characters,
// attributes, and the cursor as the display sees it.
#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/testing/queue_backend.h"

namespace {

// Screen row (from 1) as text, columns left..right inclusive.
std::string row_text(int row, int left = 1, int right = tp::TEXT_COLS)
{
    // Cells are row-major, TEXT_COLS wide; row and columns are screen coordinates from 1, not
    // window ones.
    std::string s;
    for (int col = left; col <= right; ++col)
        s += static_cast<char>(tp::display().cells[(row - 1) * tp::TEXT_COLS + col - 1].ch);
    return s;
}

// The attribute byte: background in the high nibble, foreground in the low.
unsigned attr_at(int col, int row) { return tp::display().cells[(row - 1) * tp::TEXT_COLS + col - 1].attr; }

class Console : public ::testing::Test {
protected:
    // Installed for each test's lifetime; the bell count read in
    // ControlCharactersMoveWithoutWriting comes from it.
    tp::testing::InstalledQueue fake;
    void SetUp() override
    {
        tp::reset_console();
        // A screen full of dots shows any write or scroll outside the window.
        // Rows written with _wscroll off never scroll, the last one included.
        const std::string dots(tp::TEXT_COLS, '.');
        // With _wscroll at 0, writing the bottom-right cell does not scroll, so the last row of
        // dots stays and row 1 is kept.
        tp::_wscroll = 0;
        for (int row = 1; row <= tp::TEXT_ROWS; ++row) {
            tp::gotoxy(1, row);
            tp::cputs(dots.c_str());
        }
        tp::_wscroll = 1;
        tp::gotoxy(1, 1);
    }

    // Window rows filled with "AAA..", "BBB..", ... through the console itself.
    static void fill_window_rows(int width, int height)
    {
        // width-1 letters per row leave the last column as '.', e.g. a 5-by-3 window gives AAAA.,
        // BBBB., CCCC..
        for (int r = 1; r <= height; ++r) {
            tp::gotoxy(1, r);
            for (int c = 1; c < width; ++c) tp::putch('A' + r - 1);
        }
    }
};

TEST_F(Console, BottomRightCellScrollsOnlyWithWscroll)
{
    struct Case {
        int l, t, r, b, wscroll;
        bool scrolls;
    };
    const Case cases[] = {
        {10, 5, 14, 7, 0, false},
        {10, 5, 14, 7, 1, true},
        {1, 1, 80, 25, 0, false},
        {1, 1, 80, 25, 1, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "window " << k.l << "," << k.t << "," << k.r << "," << k.b << " _wscroll "
                                        << k.wscroll);
        // Each case starts again from the dotted screen.
        SetUp();
        const int w = k.r - k.l + 1, h = k.b - k.t + 1;
        tp::window(k.l, k.t, k.r, k.b);
        fill_window_rows(w, h);
        tp::_wscroll = k.wscroll;
        tp::gotoxy(w, h);
        // The write lands in the window's last cell; with scrolling, the contents move up a line
        // and a blank bottom line appears.
        tp::putch('Z');

        // For the 5-by-3 window this is "CCCCZ".
        const std::string last = std::string(w - 1, static_cast<char>('A' + h - 1)) + "Z";
        if (k.scrolls) {
            EXPECT_EQ(row_text(k.b, k.l, k.r), std::string(w, ' '));
            EXPECT_EQ(row_text(k.b - 1, k.l, k.r), last);
            EXPECT_EQ(row_text(k.t, k.l, k.r)[0], 'B');
        } else {
            EXPECT_EQ(row_text(k.b, k.l, k.r), last);
            EXPECT_EQ(row_text(k.t, k.l, k.r)[0], 'A');
        }
        // Either way the cursor ends at column 1 of the bottom line.
        EXPECT_EQ(tp::wherex(), 1);
        EXPECT_EQ(tp::wherey(), h);
        // The display's cursor is in screen coordinates: the window's left column on its bottom
        // row.
        EXPECT_EQ(tp::display().cursor_col, k.l);
        EXPECT_EQ(tp::display().cursor_row, k.b);
        // The dots just left of and below the window must survive, proving the scroll stayed
        // inside it.
        if (k.l > 1) {
            EXPECT_EQ(row_text(k.b, k.l - 1, k.l - 1), ".");
        }
        if (k.b < tp::TEXT_ROWS) {
            EXPECT_EQ(row_text(k.b + 1, k.l, k.r), std::string(w, '.'));
        }
        // Restored for the next case and test, which expect scrolling on.
        tp::_wscroll = 1;
    }
}

TEST_F(Console, LineFeedOnBottomLineScrollsWhateverWscroll)
{
    for (int wscroll : {0, 1}) {
        SCOPED_TRACE(wscroll);
        SetUp();
        tp::window(20, 10, 24, 12);
        fill_window_rows(5, 3);
        tp::_wscroll = wscroll;
        // Set before the feed, so the blank line's attribute is 0x17: background 1 over the
        // default foreground 7.
        tp::textbackground(1);
        // Column 3 of the window's last line, screen row 12.
        tp::gotoxy(3, 3);
        tp::putch('\n');
        // Line A is gone, each line moves up, and the row above the window keeps its dots.
        EXPECT_EQ(row_text(10, 20, 24), "BBBB.");
        EXPECT_EQ(row_text(11, 20, 24), "CCCC.");
        EXPECT_EQ(row_text(12, 20, 24), "     ");
        EXPECT_EQ(attr_at(20, 12), 0x17u);  // the new line takes the current attribute
        EXPECT_EQ(row_text(9, 20, 24), ".....");
        EXPECT_EQ(tp::wherex(), 3);  // same column
        EXPECT_EQ(tp::wherey(), 3);
        tp::_wscroll = 1;
    }
}

TEST_F(Console, ControlCharactersMoveWithoutWriting)
{
    tp::window(5, 5, 20, 10);
    tp::gotoxy(1, 2);
    // In this window, window (1,2) is screen (5,6); the backspaces stay in column 1, and x then
    // moves the cursor to 2.
    tp::cputs("\b\bx");  // backspace in column 1 never goes to the line above
    EXPECT_EQ(tp::wherex(), 2);
    EXPECT_EQ(tp::wherey(), 2);
    // y and z go to columns 2 and 3; two backspaces return to 2, where Q replaces y.
    tp::cputs("yz\b\bQ");
    EXPECT_EQ(row_text(6, 5, 8), "xQz.");
    // Carriage return goes to column 1 of the same line, where R replaces x.
    tp::cputs("\rR");
    EXPECT_EQ(row_text(6, 5, 8), "RQz.");
    tp::cputs("\a");
    EXPECT_EQ(fake.bells, 1);
    EXPECT_EQ(row_text(6, 5, 8), "RQz.");
    EXPECT_EQ(tp::wherex(), 2);
    // Line feed keeps column 2 and moves down one line, screen (6,7).
    tp::cputs("\n");
    EXPECT_EQ(tp::wherex(), 2);
    EXPECT_EQ(tp::wherey(), 3);
    EXPECT_EQ(tp::display().cursor_col, 6);
    EXPECT_EQ(tp::display().cursor_row, 7);
}

TEST_F(Console, GotoxyOutsideWindowIsIgnored)
{
    tp::window(10, 5, 19, 8);  // 10 columns, 4 lines
    tp::gotoxy(4, 3);
    // Each point lies outside the window's 1–10 by 1–4 range, so the cursor stays at (4,3).
    const int outside[][2] = {{0, 1}, {1, 0}, {11, 1}, {1, 5}, {-1, -1}, {80, 25}};
    for (const auto& p : outside) {
        tp::gotoxy(p[0], p[1]);
        EXPECT_EQ(tp::wherex(), 4) << p[0] << "," << p[1];
        EXPECT_EQ(tp::wherey(), 3) << p[0] << "," << p[1];
    }
    // The window's bottom-right cell is screen (19,8).
    tp::gotoxy(10, 4);
    EXPECT_EQ(tp::wherex(), 10);
    EXPECT_EQ(tp::display().cursor_col, 19);
    EXPECT_EQ(tp::display().cursor_row, 8);
}

TEST_F(Console, InvalidWindowIsIgnored)
{
    tp::window(3, 4, 30, 20);
    tp::gotoxy(5, 6);
    // Each has a zero coordinate, a right edge past 80, a bottom past 25, or left past right or
    // top past bottom.
    const int bad[][4] = {{0, 1, 10, 10}, {1, 0, 10, 10}, {1, 1, 81, 10},
                          {1, 1, 10, 26}, {10, 1, 9, 10}, {1, 10, 10, 9}};
    for (const auto& r : bad) {
        tp::window(r[0], r[1], r[2], r[3]);
        tp::text_info ti;
        tp::gettextinfo(&ti);
        EXPECT_EQ(ti.winleft, 3);
        EXPECT_EQ(ti.wintop, 4);
        EXPECT_EQ(ti.winright, 30);
        EXPECT_EQ(ti.winbottom, 20);
        EXPECT_EQ(tp::wherex(), 5);
        EXPECT_EQ(tp::wherey(), 6);
    }
    tp::window(80, 25, 80, 25);  // a single cell is a valid window
    EXPECT_EQ(tp::display().cursor_col, 80);
    EXPECT_EQ(tp::display().cursor_row, 25);
}

TEST_F(Console, BackgroundTakesLowThreeBitsAndClrscrFillsOnlyTheWindow)
{
    tp::window(2, 2, 4, 3);
    tp::textcolor(14);
    // Only the low three bits of 10 are kept, giving background 2; with foreground 14 the
    // attribute is 0x2E.
    tp::textbackground(10);
    tp::clrscr();
    EXPECT_EQ(attr_at(2, 2), 0x2Eu);  // green, not light green
    EXPECT_EQ(attr_at(4, 3), 0x2Eu);
    // Columns 2 to 4 are blanked, and columns 1 and 5 keep their dots.
    EXPECT_EQ(row_text(2, 1, 5), ".   .");
    // The cell just outside the window keeps the setup's attribute 0x07.
    EXPECT_EQ(attr_at(5, 3), 0x07u);
    EXPECT_EQ(row_text(4, 2, 4), "...");
    // 31 sets foreground 15 and leaves background 2, so 0x2F at window (1,1), which is screen
    // (2,2).
    tp::textcolor(15 + 16);
    tp::putch('x');
    EXPECT_EQ(attr_at(2, 2), 0x2Fu);
}

TEST_F(Console, OutputWrapsAtRightEdge)
{
    tp::window(1, 1, 5, 3);
    tp::cputs("abcdefgh");
    EXPECT_EQ(row_text(1, 1, 6), "abcde.");
    EXPECT_EQ(row_text(2, 1, 6), "fgh...");
    EXPECT_EQ(tp::wherex(), 4);
    EXPECT_EQ(tp::wherey(), 2);

    // With the flag at 0 the text runs on from column 1 of the same line.
    tp::_wscroll = 0;
    tp::gotoxy(2, 3);
    // 1234 fill columns 2 to 5, then 5 and 6 land in columns 1 and 2 of row 3 without scrolling,
    // giving "56234." and cursor column 3.
    tp::cputs("123456");
    tp::_wscroll = 1;
    EXPECT_EQ(row_text(3, 1, 6), "56234.");
    EXPECT_EQ(tp::wherex(), 3);
    EXPECT_EQ(tp::wherey(), 3);
    EXPECT_EQ(row_text(2, 1, 6), "fgh...");
}

TEST_F(Console, CprintfFormats)
{
    const long big = 262144L;
    // %5d pads 17 to "   17" and %-3s pads "Y" to "Y  ".
    tp::cprintf("%d|%ld|%c|%s|%5d|%-3s|", -1296, big, 'K', "Main", 17, "Y");
    EXPECT_EQ(row_text(1, 1, 35), "-1296|262144|K|Main|   17|Y  |.....");

    // Longer than any line: every character still arrives, wrapping across the screen.
    tp::reset_console();
    const std::string long_text(1500, 'w');
    // 1501 characters: 18 full 80-column rows take 1440, leaving 61 on row 19, so '!' sits at
    // column 61 and the cursor at 62. With fewer than 2000 cells written, nothing scrolls.
    const int n = tp::cprintf("%s!", long_text.c_str());
    EXPECT_EQ(n, 1501);
    EXPECT_EQ(row_text(19, 41, 62), std::string(20, 'w') + "! ");
    EXPECT_EQ(tp::wherex(), 62);
    EXPECT_EQ(tp::wherey(), 19);
}

TEST_F(Console, TextmodeRestoresWholeScreenAndNormalAttribute)
{
    tp::window(10, 10, 20, 20);
    tp::textcolor(15);
    tp::textbackground(3);
    // The window, colours and graphics mode set here must all be undone by returning with
    // LASTMODE.
    tp::setgraphmode(tp::MODE_640X350);
    tp::textmode(tp::LASTMODE);
    tp::text_info ti;
    tp::gettextinfo(&ti);
    // In got's order: window, attributes, mode 3, screen size 25×80, and cursor at (1,1).
    const unsigned char expected[11] = {1, 1, 80, 25, 0x07, 0x07, 3, 25, 80, 1, 1};
    const unsigned char got[11] = {ti.winleft,     ti.wintop,   ti.winright, ti.winbottom,
                                   ti.attribute,   ti.normattr, ti.currmode, ti.screenheight,
                                   ti.screenwidth, ti.curx,     ti.cury};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(got[i], expected[i]) << "field " << i;
    EXPECT_FALSE(tp::display().graphics);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(row_text(row), std::string(80, ' '));
    EXPECT_EQ(attr_at(80, 25), 0x07u);
}

TEST_F(Console, EveryVisibleChangeBumpsSerial)
{
    // True when the operation changed the display's serial counter.
    auto bumps = [](auto&& op) {
        const auto before = tp::display().serial;
        op();
        return tp::display().serial != before;
    };
    EXPECT_TRUE(bumps([] { tp::putch('a'); }));
    // A cursor move alone counts as a visible change.
    EXPECT_TRUE(bumps([] { tp::gotoxy(5, 5); }));
    EXPECT_TRUE(bumps([] { tp::clrscr(); }));
    EXPECT_TRUE(bumps([] { tp::window(2, 2, 9, 9); }));
    EXPECT_TRUE(bumps([] { tp::_setcursortype(tp::_NOCURSOR); }));
    EXPECT_TRUE(bumps([] { tp::textmode(tp::C80); }));
    // After textmode, the cursor type reads 0, and the rejected shape 7 leaves it there.
    EXPECT_EQ(tp::display().cursor_type, 0);
    tp::_setcursortype(7);  // not a cursor shape: ignored
    EXPECT_EQ(tp::display().cursor_type, 0);
}

}  // namespace
