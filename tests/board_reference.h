// The colours and positions of the game's pictures as the tests expect them,
// worked out from the board's worked values rather than read from the game:
// the eight code colours with their keys, where holes, rows and score
// diamonds stand at 640x350, and the board's surface pattern.
#pragma once

#include "platform/colors.h"

namespace ref {

// The display colours by name.
using enum tp::colors;

// The board's outline and surface, the empty holes, the entry cursor, the
// messages above the board.
constexpr int BOARD = BROWN, BACK = LIGHTGRAY, CURSOR = LIGHTRED, MESSAGE = LIGHTGREEN;

// The eight code colours in slot order: their keys and display colours.
constexpr const char* LETTERS = "KBGYRWMC";
constexpr int SLOT_COLOUR[8] = {BLACK, BLUE, GREEN, YELLOW, RED, WHITE, MAGENTA, CYAN};
// The stroked name's letters down the left of the board, top to bottom.
constexpr int NAME_COLOURS[11] = {BLACK,   RED,       GREEN, WHITE,        LIGHTBLUE, YELLOW,
                                  MAGENTA, LIGHTBLUE, BLUE,  LIGHTMAGENTA, LIGHTGREEN};

// The display colour of a key letter in either case; -1 for no colour's key.
inline int colour_of(char letter)
{
    for (int s = 0; s < 8; ++s)
        if (LETTERS[s] == letter || LETTERS[s] == letter - 'a' + 'A') return SLOT_COLOUR[s];
    return -1;
}

// The key letter of a display colour; '?' for a colour no slot has.
inline char letter_of(int colour)
{
    for (int s = 0; s < 8; ++s)
        if (SLOT_COLOUR[s] == colour) return LETTERS[s];
    return '?';
}

// True when the colour is one of the first ncolors slots.
inline bool in_play(int colour, int ncolors)
{
    for (int s = 0; s < ncolors; ++s)
        if (SLOT_COLOUR[s] == colour) return true;
    return false;
}

// Centre of hole n (1 at the left) of a board of `pegs` positions.
inline int hole_x(int pegs, int n)
{
    constexpr int first[7] = {0, 0, 0, 272, 257, 242, 227};
    return first[pegs] + 31 * (n - 1);
}

// Centre of row 1 (the bottom) to 12.
inline int row_y(int row) { return 315 - 23 * (row - 1); }

// Centre of diamond k of a row in filling order: columns left to right, the
// lower diamond (5 below the row) first.
inline int diamond_x(int pegs, int k) { return hole_x(pegs, pegs) + 31 + (k / 2) * 31 / 3; }
inline int diamond_y(int row, int k) { return k % 2 == 0 ? row_y(row) + 5 : row_y(row) - 5; }

// Top of legend line i's text, the legend centred down the right side.
inline int legend_top(int ncolors, int i) { return (349 - ncolors * 23) / 2 + i * 23; }

// The surface's fill pattern in a colour: rows alternate 0xCC and 0x33,
// fixed to the screen, bit 7 the leftmost column.
inline int pattern9(int x, int y, int colour)
{
    const unsigned row = (y % 8) % 2 == 0 ? 0xCC : 0x33;
    return (row & (0x80u >> (x % 8))) ? colour : 0;
}

}  // namespace ref
