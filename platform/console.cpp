// The 80x25 text screen: windows, attributes, the cursor and console output,
// all written into the shared display cells.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/display_mut.h"
#include "platform/machine.h"

namespace tp {

// Nonzero means wrap at the right edge and scroll at the foot; out() reads it on every character
// past the edge.
int _wscroll = 1;

namespace {

constexpr unsigned char NORMAL_ATTR = 0x07;

// The window is held in 1-based screen coordinates and the cursor relative to it, so x = 1, y = 1
// is the window's top-left cell.
struct Console {
    int left = 1, top = 1, right = TEXT_COLS, bottom = TEXT_ROWS;  // screen coordinates
    unsigned char attr = NORMAL_ATTR;
    int x = 1, y = 1;  // cursor, window-relative
};

Console con;

int win_width() { return con.right - con.left + 1; }
int win_height() { return con.bottom - con.top + 1; }

Cell& cell_at(int col, int row)
{  // screen coordinates from 1
    // The index is (row - 1) * TEXT_COLS + (col - 1), so 1,1 is cell 0 and each row starts
    // TEXT_COLS cells after the one above.
    return display_mut().cells[(row - 1) * TEXT_COLS + (col - 1)];
}

// Bumping serial tells readers of the display that the cells or the cursor changed.
void touch() { ++display_mut().serial; }

void sync_cursor()
{
    Display& d = display_mut();
    // Converts the cursor to screen coordinates: with the window's left edge at 10 and x at 3, the
    // cursor shows in column 12.
    d.cursor_col = con.left + con.x - 1;
    d.cursor_row = con.top + con.y - 1;
    ++d.serial;
}

void fill_row(int row, unsigned char attr)
{
    for (int col = con.left; col <= con.right; ++col) cell_at(col, row) = Cell{' ', attr};
}

void scroll_up()
{
    // Each row takes the cells of the row below, within the window's columns only; the cursor
    // stays on the bottom line.
    for (int row = con.top; row < con.bottom; ++row)
        for (int col = con.left; col <= con.right; ++col) cell_at(col, row) = cell_at(col, row + 1);
    // The new bottom row is blanked in the current attribute, not in 07.
    fill_row(con.bottom, con.attr);
}

// Moves the cursor down one line; on the bottom line the window scrolls instead.
void line_down()
{
    if (con.y < win_height()) {
        ++con.y;
    } else {
        scroll_up();
    }
}

void out(unsigned char c)
{
    // Bell, backspace, line feed and carriage return act without printing; a line feed keeps the
    // column, so a new line needs "\r\n".
    switch (c) {
    case 7:
        backend().bell();
        return;
    case 8:
        // Backspace stops at the window's left edge and erases nothing.
        if (con.x > 1) --con.x;
        return;
    case 10:
        line_down();
        return;
    case 13:
        con.x = 1;
        return;
    default:
        break;
    }
    cell_at(con.left + con.x - 1, con.top + con.y - 1) = Cell{c, con.attr};
    // Past the right edge x returns to 1; with _wscroll off, y stays put and the next character
    // overwrites the start of the same line.
    if (++con.x > win_width()) {
        con.x = 1;
        if (_wscroll) line_down();
    }
}

void write_string(const char* s)
{
    for (; *s != '\0'; ++s) out(static_cast<unsigned char>(*s));
    // The cursor is synced once per string rather than once per character.
    sync_cursor();
}

}  // namespace

void reset_console()
{
    textmode(C80);
    _wscroll = 1;
    display_mut().cursor_type = _NORMALCURSOR;
    touch();
}

void textmode(int mode)
{
    (void)mode;  // only the 80x25 colour mode exists, and it is also the start-up mode
    // Restores a full-screen window, attribute 07 and the cursor at 1,1.
    con = Console{};
    Display& d = display_mut();
    for (Cell& c : d.cells) c = Cell{' ', NORMAL_ATTR};
    d.graphics = false;
    sync_cursor();
}

void window(int left, int top, int right, int bottom)
{
    // An invalid window is ignored, which keeps the previous window and cursor.
    if (left < 1 || top < 1 || right > TEXT_COLS || bottom > TEXT_ROWS || right < left || bottom < top) return;
    con.left = left;
    con.top = top;
    con.right = right;
    con.bottom = bottom;
    con.x = con.y = 1;
    sync_cursor();
}

void clrscr()
{
    for (int row = con.top; row <= con.bottom; ++row) fill_row(row, con.attr);
    con.x = con.y = 1;
    sync_cursor();
}

void textcolor(int color) { con.attr = static_cast<unsigned char>((con.attr & 0xF0) | (color & 0x0F)); }

// The background is masked to three bits and bit 7 is cleared: textbackground(LIGHTBLUE) stores
// BLUE.
void textbackground(int color) { con.attr = static_cast<unsigned char>((con.attr & 0x0F) | ((color & 0x07) << 4)); }

void gotoxy(int x, int y)
{
    // Coordinates are relative to the window; a position outside it is ignored and the cursor
    // stays put.
    if (x < 1 || y < 1 || x > win_width() || y > win_height()) return;
    con.x = x;
    con.y = y;
    sync_cursor();
}

int wherex() { return con.x; }
int wherey() { return con.y; }

void gettextinfo(text_info* ti)
{
    if (ti == nullptr) return;
    ti->winleft = static_cast<unsigned char>(con.left);
    ti->wintop = static_cast<unsigned char>(con.top);
    ti->winright = static_cast<unsigned char>(con.right);
    ti->winbottom = static_cast<unsigned char>(con.bottom);
    ti->attribute = con.attr;
    ti->normattr = NORMAL_ATTR;
    ti->currmode = C80;
    ti->screenheight = TEXT_ROWS;
    ti->screenwidth = TEXT_COLS;
    ti->curx = static_cast<unsigned char>(con.x);
    ti->cury = static_cast<unsigned char>(con.y);
}

void _setcursortype(int type)
{
    if (type < _NOCURSOR || type > _NORMALCURSOR) return;  // front ends draw only these three
    display_mut().cursor_type = type;
    touch();
}

int putch(int c)
{
    out(static_cast<unsigned char>(c));
    sync_cursor();
    return static_cast<unsigned char>(c);
}

int cputs(const char* s)
{
    if (s == nullptr) return 0;
    write_string(s);
    return 0;
}

int cprintf(const char* format, ...)
{
    char buf[512];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    // vsnprintf uses up args, so the copy made above serves a second pass if the text does not
    // fit.
    int n = std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    // A negative n is a formatting failure: nothing is written and n is returned.
    if (n >= 0 && n < static_cast<int>(sizeof buf)) {
        write_string(buf);
    } else if (n >= 0) {
        // Longer than the usual line: format again into a buffer that fits, so nothing is cut.
        std::string big(static_cast<std::size_t>(n) + 1, '\0');
        std::vsnprintf(big.data(), big.size(), format, again);
        write_string(big.c_str());
    }
    va_end(again);
    return n;
}

}  // namespace tp
