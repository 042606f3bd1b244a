// Guess entry: the player paints the holes of the current row on the board.
// The guess is kept nowhere but in the holes' colours on the page.
#include <cstdint>

#include "board/board.h"
#include "game/state.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/runtime.h"

namespace tp {

using namespace crt;

namespace {

const char abandon_prompt[] = "Terminate current game? (Y/N)";

// Off both arms of the cursor, so it reads the hole's own colour.
std::int16_t arm() { return peg_space / 8; }

void plus_cursor(int xp, int yp)
{
    const std::int16_t d = arm();
    line(xp - d, yp, xp + d, yp);
    line(xp, yp - d, xp, yp + d);
}

void erase_cursor(std::int16_t posx, std::int16_t posy)
{
    setcolor(getpixel(x[posx] + arm(), posy + arm()));
    plus_cursor(x[posx], posy);
}

// Whether Enter may score the row: every hole painted.
Boolean row_filled()
{
    const std::int16_t d = arm();
    int numfilled = 0;
    for (std::int16_t n = 1; n <= npegs; ++n)
        if (getpixel(x[n] + d, y[rownum] + d) != backcolor) ++numfilled;
    return numfilled == npegs ? TRUE : FALSE;
}

// Returns the answer, upper case; unless it is Y the prompt is gone again.
int ask_abandon()
{
    setcolor(LIGHTGREEN);
    moveto(message_x(), message_y());
    settextjustify(CENTER_TEXT, TOP_TEXT);
    outtext(abandon_prompt);
    const int answer = toupper(getch());
    if (answer == 'Y') return answer;
    // Drawn again in the background colour, the prompt leaves no trace.
    setcolor(backcolor);
    moveto(message_x(), message_y());
    outtext(abandon_prompt);
    setcolor(WHITE);
    return answer;
}

// The second code of an extended key: the arrows move the cursor, within the row.
void move_cursor(std::int16_t& posx, std::int16_t posy)
{
    const int scan = getch();
    if (scan == SCAN_RIGHT && posx != npegs) {
        erase_cursor(posx, posy);
        ++posx;
    } else if (scan == SCAN_LEFT && posx != 1) {
        erase_cursor(posx, posy);
        --posx;
    }
}

// A colour key of the colours in play paints the hole; any other key does nothing.
void paint_hole(int key, std::int16_t posx, std::int16_t posy)
{
    const char cmd = static_cast<char>(toupper(key));
    int pegcolor = 0;
    Boolean skipfill = TRUE;
    for (std::int16_t slot = 0; slot < ncolors; ++slot) {
        if (colour_table[slot].key == cmd) {
            pegcolor = colour_table[slot].color;
            skipfill = FALSE;
        }
    }
    if (!skipfill) {
        // The fill covers the cursor too; it is drawn again on the next pass.
        setfillstyle(SOLID_FILL, pegcolor);
        floodfill(x[posx] + arm(), posy + arm(), boardcolor);
    }
}

}  // namespace

int getguesses()
{
    std::int16_t posx = 1;
    const std::int16_t posy = y[rownum];

    for (;;) {
        const Boolean all_filled = row_filled();

        setcolor(LIGHTRED);
        plus_cursor(x[posx], posy);

        int tempcmd = getch();
        if (tempcmd == KEY_ESC) {
            tempcmd = ask_abandon();
            if (tempcmd == 'Y') return GUESS_ABANDONED;
            // The answer counts as an ordinary key; a second Esc means nothing.
        }

        if (tempcmd == KEY_EXTENDED) {
            move_cursor(posx, posy);
            continue;
        }

        if (tempcmd == KEY_ENTER && all_filled) {
            erase_cursor(posx, posy);
            return GUESS_ENTERED;
        }

        paint_hole(tempcmd, posx, posy);
    }
}

}  // namespace tp
