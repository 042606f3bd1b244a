// The main menu: the hub between games, with the summary of the current
// settings.
#include "game/rules.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "screens/screens.h"

namespace tp {

namespace {

void draw_commands()
{
    // Blank cells keep the white of the title line.
    shadowed_box(25, 4, 55, 11, CYAN);
    textcolor(BLUE);
    cputs("\r\n\r\n    ");

    // The hot letters go back where each entry actually began.
    int hotx[4];
    int hoty[4];
    marked_cputs("Instructions\r\n    ", hotx[0], hoty[0]);
    marked_cputs("Change Game Settings\r\n    ", hotx[1], hoty[1]);
    marked_cputs("Start Game\r\n    ", hotx[2], hoty[2]);
    marked_cputs("Exit\r\n    ", hotx[3], hoty[3]);

    textcolor(YELLOW);
    for (int n = 0; n <= 3; ++n) {
        gotoxy(hotx[n], hoty[n]);
        putch(MENU_COMMANDS[n]);
    }
    window_border(WHITE, " Main Menu ");
}

void draw_summary()
{
    shadowed_box(16, 14, 64, 23, CYAN, BLUE);
    cputs("\r\n\r\n");
    cprintf("     Number of code positions: %d \r\n", static_cast<int>(npegs));
    cprintf("     Number of code colors: %d \r\n", static_cast<int>(ncolors));
    cprintf("     Duplication of code colors allowed? %s ", duplicate_colors == TRUE ? "Yes" : "No");
    const std::uint32_t combos = getcombinations();
    cprintf("\r\n\r\n     Possible code combinations: %ld", static_cast<long>(combos));
    cprintf("\r\n     Difficulty level (1 - 32): %d", getlevel(combos));
    window_border(WHITE, " Current Game Settings ");
}

}  // namespace

int menu()
{
    restorecrtmode();
    _setcursortype(_NOCURSOR);
    textmode(C80);

    for (;;) {
        title_screen();
        draw_commands();
        draw_summary();

        switch (read_command(MENU_COMMANDS)) {
        case 'I':
            instructions();
            break;
        case 'C':
            changesettings();
            break;
        case 'S':
            return MENU_START;
        default:
            return MENU_EXIT;
        }
    }
}

}  // namespace tp
