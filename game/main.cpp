/*
 * Runs the game from start to end. It checks graphics and shows the title page, then loops: menu,
 * board, secret code, and up to twelve guessed rows. The program leaves only through exit().
 */
#include "board/board.h"
#include "game/rules.h"
#include "game/run.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/runtime.h"
#include "screens/screens.h"

namespace tp {

using namespace crt;

namespace {

void exitdisplay()
{
    window(1, 1, 80, 25);
    textbackground(BLACK);
    _setcursortype(_NORMALCURSOR);
    textmode(LASTMODE);
    textcolor(LIGHTGRAY);
    clrscr();
}

void main()
{
    if (setgraph() != GRAPH_OK) {
        cputs("\n\nGraphics not supported.  See TINTPUZL.DOC");
        exit(-1);
    }
    titlepage();

    for (;;) {
        rownum = 1;
        if (menu() == MENU_EXIT) {
            // The handler is registered right before exit(0), so the text display is restored
            // after closegraph().
            atexit(exitdisplay);
            closegraph();
            exit(0);
        }
        setscale();
        draw_board();
        selectcode();
        while (rownum < 13) {
            outcode = static_cast<std::int16_t>(getguesses());
            if (outcode == GUESS_ABANDONED) break;
            if (checkrow() == ROW_SOLVED) {
                flashcode();
                break;
            }
            ++rownum;
        }
        // rownum reaches 13 only when all twelve rows were scored without a solve; both breaks
        // leave it at 12 or below.
        if (rownum == 13) {
            setcolor(LIGHTGREEN);
            moveto(message_x(), message_y());
            settextjustify(CENTER_TEXT, TOP_TEXT);
            outtext("Sorry! Code not solved.  Press any key to return to menu");
            getch();
        }
    }
}

}  // namespace

int run_game()
{
    // Every run starts from the default state, even after an earlier run changed the settings.
    reset_state();
    return run_program(main);
}

}  // namespace tp
