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
        putch(186);
        gotoxy(width + 1, r);
        putch(186);
    }

    gotoxy(2, 1);
    cprintf("%s", horz_edge);
    gotoxy(2, height + 1);
    cprintf("%s", horz_edge);

    gotoxy(1, 1);
    putch(201);
    gotoxy(width + 1, 1);
    putch(187);
    gotoxy(1, height + 1);
    putch(200);
    gotoxy(width + 1, height + 1);
    putch(188);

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
    textbackground(7);
    clrscr();

    window(1, 1, 80, 1);
    textbackground(3);
    clrscr();
    textcolor(15);
    gotoxy(28, 1);
    cputs("Tintpuzzler Version 1.00");
}

}  // namespace tp
