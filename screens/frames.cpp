// The parts the text screens are built from.
#include "screens/frames.h"

#include <cstring>

#include "platform/console.h"
#include "platform/keys.h"
#include "platform/runtime.h"

namespace tp {

using namespace crt;

namespace {

// Inner width of a full-screen window; narrower windows wrap it onto the
// same row while the scroll flag is off, which fills the row exactly.
const char horz_edge[] = "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
                         "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
                         "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
                         "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
                         "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
                         "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
                         "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
                         "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD";
// 78 cells is the inner width of an 80-column window: the columns between the two corners.
static_assert(sizeof horz_edge == 78 + 1);

// Code page 437 double-line box pieces.
constexpr int DOUBLE_VERT = 0xBA;
constexpr int DOUBLE_TOP_LEFT = 0xC9;
constexpr int DOUBLE_TOP_RIGHT = 0xBB;
constexpr int DOUBLE_BOTTOM_LEFT = 0xC8;
constexpr int DOUBLE_BOTTOM_RIGHT = 0xBC;

}  // namespace

void window_border(int color, const char* title)
{
    text_info ti;
    int width;
    int height;
    int current_wscroll;
    int r;

    textcolor(color);
    // With the flag off the bottom-right corner can be written without
    // scrolling the window.
    current_wscroll = _wscroll;
    _wscroll = 0;

    gettextinfo(&ti);
    // These are one less than the window's column and row counts, so width + 1 is the last column;
    // a window from column 25 to 55 gives width 30 and its right edge at column 31.
    width = ti.winright - ti.winleft;
    height = ti.winbottom - ti.wintop;

    // Only rows 2 to height; the top and bottom rows get the edges and corners below.
    for (r = 2; r <= height; ++r) {
        gotoxy(1, r);
        putch(DOUBLE_VERT);
        gotoxy(width + 1, r);
        putch(DOUBLE_VERT);
    }

    gotoxy(2, 1);
    cprintf("%s", horz_edge);
    gotoxy(2, height + 1);
    cprintf("%s", horz_edge);

    // The corners come after the edges, so they overwrite whatever an edge left in those cells.
    gotoxy(1, 1);
    putch(DOUBLE_TOP_LEFT);
    gotoxy(width + 1, 1);
    putch(DOUBLE_TOP_RIGHT);
    gotoxy(1, height + 1);
    putch(DOUBLE_BOTTOM_LEFT);
    gotoxy(width + 1, height + 1);
    putch(DOUBLE_BOTTOM_RIGHT);

    const int len = static_cast<int>(std::strlen(title));
    // The title is centred on the top edge. With width 30 and " Main Menu " (11 long) it starts at
    // 15 - 4 = 11; an empty title only moves the cursor.
    gotoxy(width / 2 - (len / 2 - 1), 1);
    cputs(title);

    gotoxy(1, 1);
    _wscroll = current_wscroll;
}

void title_screen()
{
    window(1, 1, 80, 25);
    textbackground(LIGHTGRAY);
    clrscr();

    // The current window stays this one title row, so the screens call window again (through
    // shadowed_box) before drawing.
    window(1, 1, 80, 1);
    textbackground(CYAN);
    clrscr();
    textcolor(WHITE);
    gotoxy(28, 1);
    cputs("Tintpuzzler Version 1.00");
}

void shadowed_box(int left, int top, int right, int bottom, int background, std::optional<int> text)
{
    // The shadow is the box's own size, offset by two columns and one row; the box then covers it,
    // so only its right and bottom strips stay black.
    window(left + 2, top + 1, right + 2, bottom + 1);
    textbackground(BLACK);
    clrscr();

    window(left, top, right, bottom);
    textbackground(background);
    if (text) textcolor(*text);
    clrscr();
}

void marked_cputs(const char* text, int& x, int& y)
{
    // The cursor is read before writing, so x and y name the text's first cell, where the menus
    // later repaint its hot letter.
    x = wherex();
    y = wherey();
    cputs(text);
}

int read_command(const char* commands)
{
    for (;;) {
        const int key = getch();
        if (key == KEY_EXTENDED) {
            // The scan code is read and dropped here, so it is never matched as a letter.
            getch();
            continue;
        }
        // Lower case typed matches the upper-case COMMANDS; any other key just waits again.
        const int cmd = toupper(key);
        for (const char* c = commands; *c != '\0'; ++c)
            if (cmd == *c) return cmd;
    }
}

}  // namespace tp
