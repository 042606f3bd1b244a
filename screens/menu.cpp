// The main menu: the hub between games, with the summary of the current
// settings.
#include <cstring>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "screens/screens.h"

namespace tp {

int menu()
{
    Boolean done = FALSE;
    int cmd = -1;
    int n;
    std::uint32_t combos;
    char yesorno[4];
    float hotx[7];
    float hoty[7];

    restorecrtmode();
    _setcursortype(_NOCURSOR);
    textmode(C80);

    while (done == FALSE) {
        title_screen();

        textbackground(BLACK);
        window(27, 5, 57, 12);
        clrscr();

        window(25, 4, 55, 11);
        textbackground(CYAN);
        clrscr();
        textcolor(BLUE);
        cputs("\r\n\r\n    ");

        // The hot letters go back where each entry actually began.
        hotx[0] = static_cast<float>(wherex());
        hoty[0] = static_cast<float>(wherey());
        cputs("Instructions\r\n    ");
        hotx[1] = static_cast<float>(wherex());
        hoty[1] = static_cast<float>(wherey());
        cputs("Change Game Settings\r\n    ");
        hotx[2] = static_cast<float>(wherex());
        hoty[2] = static_cast<float>(wherey());
        cputs("Start Game\r\n    ");
        hotx[3] = static_cast<float>(wherex());
        hoty[3] = static_cast<float>(wherey());
        cputs("Exit\r\n    ");

        textcolor(YELLOW);
        for (n = 0; n <= 3; ++n) {
            gotoxy(static_cast<int>(hotx[n]), static_cast<int>(hoty[n]));
            switch (n) {
            case 0:
                cputs("I");
                break;
            case 1:
                cputs("C");
                break;
            case 2:
                cputs("S");
                break;
            default:
                cputs("E");
                break;
            }
        }
        window_border(WHITE, " Main Menu ");

        window(18, 15, 66, 24);
        textbackground(BLACK);
        clrscr();

        window(16, 14, 64, 23);
        textbackground(CYAN);
        textcolor(BLUE);
        clrscr();
        cputs("\r\n\r\n");
        cprintf("     Number of code positions: %d \r\n", static_cast<int>(npegs));
        cprintf("     Number of code colors: %d \r\n", static_cast<int>(ncolors));
        if (duplicate_colors == TRUE)
            std::strcpy(yesorno, "Yes");
        else
            std::strcpy(yesorno, "No");
        cprintf("     Duplication of code colors allowed? %s ", yesorno);
        combos = getcombinations();
        cprintf("\r\n\r\n     Possible code combinations: %ld", static_cast<long>(combos));
        cprintf("\r\n     Difficulty level (1 - 32): %d", getlevel(combos));
        window_border(WHITE, " Current Game Settings ");

        cmd = -1;
        while (cmd != 'I' && cmd != 'C' && cmd != 'S' && cmd != 'E') {
            cmd = getch();
            if (cmd == KEY_EXTENDED) {
                // An extended key: take its scan code too and ignore both.
                getch();
                cmd = -1;
            } else {
                cmd = toupper(cmd);
            }
        }

        switch (cmd) {
        case 'I':
            instructions();
            break;
        case 'C':
            changesettings();
            break;
        case 'S':
            done = TRUE;
            break;
        default:
            return MENU_EXIT;
        }
    }
    return MENU_START;
}

}  // namespace tp
