// PLACEHOLDER until the main menu lands: S starts a game, E exits.
#include "platform/console.h"
#include "platform/graphics.h"
#include "screens/screens.h"

namespace tp {

int menu()
{
    restorecrtmode();
    _setcursortype(0);
    textmode(3);
    for (;;) {
        int cmd = getch();
        if (cmd == 0) {
            getch();
            continue;
        }
        cmd = toupper(cmd);
        if (cmd == 'S') return 0;
        if (cmd == 'E') return -3;
    }
}

}  // namespace tp
