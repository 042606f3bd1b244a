// The title page, shown once at start on the hidden page and then on view.
#include <cstdint>

#include "board/board.h"
#include "board/name.h"
#include "game/state.h"
#include "platform/graphics.h"
#include "platform/runtime.h"

namespace tp {

using namespace crt;

void titlepage()
{
    setactivepage(1);
    cleardevice();

    setcolor(YELLOW);
    rectangle(getmaxx() / 10, getmaxy() / 5, getmaxx() * 9 / 10, getmaxy() * 4 / 5);
    setfillstyle(SOLID_FILL, backcolor);
    floodfill(getmaxx() / 8, getmaxy() / 4, YELLOW);

    // The name starts above the frame and runs across its top edge.
    moveto(getmaxx() / 6, static_cast<int>(getmaxy() / 5.5));
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 7);
    for (std::int16_t n = 0; n < 11; ++n) {
        setcolor(name_letters[n].color);
        outtext(name_letters[n].letter);
    }

    settextstyle(DEFAULT_FONT, HORIZ_DIR, 0);
    setcolor(BLACK);
    moverel(0, getmaxy() / 6);
    outtext("1.00");

    settextjustify(CENTER_TEXT, BOTTOM_TEXT);
    setcolor(YELLOW);
    moveto(getmaxx() / 2, static_cast<int>(getmaxy() / 1.8));
    outtext("Choose from 40 different game settings.");
    moverel(0, getmaxy() / 20);
    outtext("Difficulty levels range from solving codes");
    moverel(0, getmaxy() / 20);
    outtext("with as little as two dozen possiblities,");
    moverel(0, getmaxy() / 20);
    outtext("to over one quarter million combinations.");

    setvisualpage(1);
    getch();
    setvisualpage(0);
}

}  // namespace tp
