#include "board/board.h"
#include "game/game.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "screens/screens.h"

namespace tp {

void exitdisplay()
{
    window(1, 1, 80, 25);
    textbackground(0);
    _setcursortype(2);
    textmode(-1);
    textcolor(7);
    clrscr();
}

void main()
{
    if (setgraph() != 1) {
        cputs("\n\nGraphics not supported.  See TINTPUZL.DOC");
        exit(-1);
    }
    titlepage();

    for (;;) {
        rownum = 1;
        if (menu() == -3) {
            atexit(exitdisplay);
            closegraph();
            exit(0);
        }
        setscale();
        draw_board();
        selectcode();
        while (rownum < 13) {
            outcode = static_cast<std::int16_t>(getguesses());
            if (outcode == -2) break;
            if (checkrow() == -1) {
                flashcode();
                break;
            }
            ++rownum;
        }
        if (rownum == 13) {
            setcolor(10);
            moveto(message_x(), message_y());
            settextjustify(1, 2);
            outtext("Sorry! Code not solved.  Press any key to return to menu");
            getch();
        }
    }
}

int run_game()
{
    reset_state();
    return run_program(main);
}

}  // namespace tp
