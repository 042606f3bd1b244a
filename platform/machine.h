// The in-memory PC that the graphics and console layers write to and the
// back ends present: two graphics pages, the text screen, the mode on view.
#pragma once

#include <cstdint>

namespace tp {

constexpr int SCREEN_W = 640;
constexpr int SCREEN_H = 350;
constexpr int TEXT_COLS = 80;
constexpr int TEXT_ROWS = 25;

struct Cell {
    unsigned char ch;    // code page 437
    unsigned char attr;  // background << 4 | foreground
};

struct Display {
    bool graphics = false;  // a graphics page is on view, else the text screen
    int visual_page = 0;
    unsigned char pages[2][SCREEN_W * SCREEN_H];
    Cell cells[TEXT_COLS * TEXT_ROWS];
    int cursor_type = 2;       // 0 hidden, 1 solid, 2 underline
    int cursor_col = 1;        // screen column of the text cursor, from 1
    int cursor_row = 1;        // screen row of the text cursor, from 1
    std::uint64_t serial = 0;  // changes whenever what is on view may have changed
};

// What is on view, for back ends to show; only the machine's own layers
// write it (display_mut.h).
const Display& display();

// Back to power-on: blank text screen (attribute 07), cursor at 1,1,
// _wscroll 1, blank pages, default drawing state, no exit handlers,
// generator seeded with 1.
void reset_machine();

}  // namespace tp
