// The win display: the solved row blinks until a key is pressed.
#include <cstdint>

#include "board/board.h"
#include "game/state.h"
#include "platform/graphics.h"
#include "platform/runtime.h"

namespace tp {

using namespace crt;

void flashcode()
{
    int pegcolor[9];
    for (std::int16_t n = 1; n <= npegs; ++n) pegcolor[n] = getpixel(x[n], y[rownum]);

    setcolor(LIGHTGREEN);
    moveto(message_x(), message_y());
    settextjustify(CENTER_TEXT, TOP_TEXT);
    outtext("Code solved!  Press any key to return to menu");

    // The first phase repaints the row as it is, then it blinks once a second.
    Boolean on = TRUE;
    while (!kbhit()) {
        for (std::int16_t n = 1; n <= npegs; ++n) {
            setfillstyle(SOLID_FILL, on ? pegcolor[n] : backcolor);
            floodfill(x[n], y[rownum], boardcolor);
        }
        on = on ? FALSE : TRUE;
        delay(500);
    }
    getch();
}

}  // namespace tp
