// The double-line frame drawn on the edge cells of the current text window,
// with an optional title set into its top edge.
#include <cstring>

#include "platform/console.h"
#include "screens/screens.h"

namespace tp {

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
    width = ti.winright - ti.winleft;
    height = ti.winbottom - ti.wintop;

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

    gotoxy(1, 1);
    putch(DOUBLE_TOP_LEFT);
    gotoxy(width + 1, 1);
    putch(DOUBLE_TOP_RIGHT);
    gotoxy(1, height + 1);
    putch(DOUBLE_BOTTOM_LEFT);
    gotoxy(width + 1, height + 1);
    putch(DOUBLE_BOTTOM_RIGHT);

    const int len = static_cast<int>(std::strlen(title));
    gotoxy(width / 2 - (len / 2 - 1), 1);
    cputs(title);

    gotoxy(1, 1);
    _wscroll = current_wscroll;
}

}  // namespace tp

namespace tp {

// The menu and the settings screen stand on the same grey page under the
// same cyan title line.
void title_screen()
{
    window(1, 1, 80, 25);
    textbackground(LIGHTGRAY);
    clrscr();

    window(1, 1, 80, 1);
    textbackground(CYAN);
    clrscr();
    textcolor(WHITE);
    gotoxy(28, 1);
    cputs("Tintpuzzler Version 1.00");
}

}  // namespace tp
