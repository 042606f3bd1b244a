// The text console with the semantics of a DOS-era PC: an 80x25 screen of
// cells, text windows, the scroll flag. Keys and the clock: runtime.h.
#pragma once

#include "platform/colors.h"

namespace tp {

struct text_info {
    unsigned char winleft, wintop, winright, winbottom;
    unsigned char attribute, normattr;
    unsigned char currmode;
    unsigned char screenheight, screenwidth;
    unsigned char curx, cury;
};

enum text_modes { LASTMODE = -1, C80 = 3 };
enum cursor_types { _NOCURSOR = 0, _SOLIDCURSOR = 1, _NORMALCURSOR = 2 };

// A flag. On (the power-on state), output that passes the window's right
// edge goes on at the start of the next line, scrolling the window at its
// foot; off, it goes on at the start of the same line.
extern int _wscroll;

// Power-on text screen: blank cells of attribute 07, cursor at 1,1 and
// underlined, _wscroll 1.
void reset_console();

void textmode(int mode);
void window(int left, int top, int right, int bottom);
void clrscr();
void textcolor(int color);
void textbackground(int color);
void gotoxy(int x, int y);
int wherex();
int wherey();
void gettextinfo(text_info* ti);
void _setcursortype(int type);
int putch(int c);
int cputs(const char* s);
int cprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace tp
