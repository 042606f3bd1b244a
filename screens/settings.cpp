// The settings screen: positions, colours and duplication edited in place
// with an inline value picker, the count and level kept up to date, and no
// way back to the menu while the settings cannot be played.
#include "platform/console.h"
#include "platform/keys.h"
#include "screens/screens.h"

namespace tp {

namespace {

const char* const hot_letters[4] = {"P", "C", "D", "M"};

// Picker values 0 and 1 stand for Y (repeats allowed) and N.
int dup_to_picker(Boolean dup) { return (dup + 3) % 2; }
Boolean picker_to_dup(int duptemp) { return static_cast<Boolean>((duptemp + 3) % 2); }
char picker_letter(int value) { return value == 0 ? 'Y' : 'N'; }

}  // namespace

void hots(const int* x, const int* y, Boolean hots_on)
{
    int n;

    if (hots_on == TRUE)
        textcolor(YELLOW);
    else
        textcolor(BLUE);
    for (n = 0; n <= 3; ++n) {
        gotoxy(x[n], y[n]);
        cputs(hot_letters[n]);
    }
    textcolor(BLUE);
}

int changeval(int currentval, int minval, int maxval, int startposx, int startposy, Boolean redisplay)
{
    int cmd = 0;

    for (;;) {
        if (cmd == KEY_ENTER) redisplay = TRUE;
        if (redisplay == FALSE) textbackground(GREEN);
        textcolor(WHITE);
        gotoxy(startposx + (currentval - minval) * 3, startposy);
        // Values below 3 only occur in the Y/N field: 0 shows Y, 1 shows N.
        if (currentval < 3)
            cprintf(" %c ", picker_letter(currentval));
        else
            cprintf(" %d ", currentval);
        textbackground(CYAN);
        textcolor(BLUE);
        if (redisplay == TRUE) return currentval;

        cmd = toupper(getch());
        if (cmd == KEY_EXTENDED) {
            cmd = getch();
            if (cmd == SCAN_LEFT && currentval > minval) {
                if (currentval < 3)
                    cprintf("\b\b\b %c ", picker_letter(currentval));
                else
                    cprintf("\b\b\b %d ", currentval);
                --currentval;
            } else if (cmd == SCAN_RIGHT && currentval < maxval) {
                if (currentval < 3)
                    cprintf("\b\b\b %c ", picker_letter(currentval));
                else
                    cprintf("\b\b\b %d ", currentval);
                ++currentval;
            }
        } else if (currentval < 3) {
            if (cmd == 'Y') {
                cprintf("\b\b\b %c ", picker_letter(currentval));
                currentval = 0;
            } else if (cmd == 'N') {
                cprintf("\b\b\b %c ", picker_letter(currentval));
                currentval = 1;
            }
        } else if (cmd - '0' >= minval && cmd - '0' <= maxval) {
            cprintf("\b\b\b %d ", currentval);
            currentval = cmd - '0';
        }
    }
}

void changesettings()
{
    std::uint32_t combos = 0;
    Boolean combo_allowed = TRUE;
    Boolean refresh = TRUE;
    int duptemp = 0;
    int cmd = 0;
    int n;
    int hotx[4] = {};
    int hoty[4] = {};
    int posx[5] = {};
    int posy[5] = {};

    do {
        if (refresh == TRUE) {
            title_screen();

            window(17, 6, 67, 18);
            textbackground(BLACK);
            clrscr();

            window(15, 5, 65, 17);
            textbackground(CYAN);
            clrscr();
            textcolor(BLUE);

            // Every position is taken from the cursor as the labels are written.
            cputs("\r\n\r\n   Game Settings:\r\n");
            cputs("      Number of code ");
            hotx[0] = wherex();
            hoty[0] = wherey();
            cputs("Positions: ");
            posx[0] = wherex();
            posy[0] = wherey();
            cputs(" 3  4  5  6   ");
            cputs("\r\n      Number of code ");
            hotx[1] = wherex();
            hoty[1] = wherey();
            cputs("Colors:  ");
            posx[1] = wherex();
            posy[1] = wherey();
            cputs(" 4  5  6  7  8  ");
            cputs("\r\n      ");
            hotx[2] = wherex();
            hoty[2] = wherey();
            cputs("Duplication of colors allowed?  ");
            posx[2] = wherex();
            posy[2] = wherey();
            cputs(" Y  N \r\n");
            cputs("\r\n   Return to ");
            hotx[3] = wherex();
            hoty[3] = wherey();
            cputs("Main menu");

            for (n = 0; n <= 3; ++n) {
                textcolor(YELLOW);
                gotoxy(hotx[n], hoty[n]);
                cputs(hot_letters[n]);
                if (n == 0) {
                    npegs = static_cast<std::int16_t>(changeval(npegs, 3, 6, posx[0], posy[0], TRUE));
                } else if (n == 1) {
                    ncolors = static_cast<std::int16_t>(changeval(ncolors, 4, 8, posx[1], posy[1], TRUE));
                } else if (n == 2) {
                    duptemp = dup_to_picker(duplicate_colors);
                    duptemp = changeval(duptemp, 0, 1, posx[2], posy[2], TRUE);
                    duplicate_colors = picker_to_dup(duptemp);
                }
            }

            textcolor(BLUE);
            // After an error box the count stays 0 until a command makes the
            // settings playable again.
            if (combo_allowed == TRUE) combos = getcombinations();
            cprintf("\r\n\r\n     Possible code combinations: ");
            posx[3] = wherex();
            posy[3] = wherey();
            cprintf("%ld", static_cast<long>(combos));
            cprintf("\r\n     Difficulty level (1 - 32): ");
            posx[4] = wherex();
            posy[4] = wherey();
            cprintf("%d", getlevel(combos));
            window_border(WHITE, "");
        }

        cmd = -1;
        while (cmd != 'P' && cmd != 'C' && cmd != 'D' && cmd != 'M') {
            cmd = toupper(getch());
            if (cmd == KEY_EXTENDED) {
                getch();
                cmd = -1;
            }
        }

        switch (cmd) {
        case 'P':
            hots(hotx, hoty, FALSE);
            npegs = static_cast<std::int16_t>(changeval(npegs, 3, 6, posx[0], posy[0], FALSE));
            break;
        case 'C':
            hots(hotx, hoty, FALSE);
            ncolors = static_cast<std::int16_t>(changeval(ncolors, 4, 8, posx[1], posy[1], FALSE));
            break;
        case 'D':
            hots(hotx, hoty, FALSE);
            duptemp = dup_to_picker(duplicate_colors);
            duptemp = changeval(duptemp, 0, 1, posx[2], posy[2], FALSE);
            duplicate_colors = picker_to_dup(duptemp);
            break;
        default:
            break;
        }
        hots(hotx, hoty, TRUE);

        if (ncolors < npegs && duplicate_colors == FALSE) {
            combo_allowed = FALSE;

            window(22, 8, 62, 15);
            textbackground(BLACK);
            clrscr();

            // Background 10 keeps its low bits only: the same green as the picker.
            window(20, 7, 60, 14);
            textbackground(LIGHTGREEN);
            clrscr();
            cputs("\r\n  ");
            cputs("If colors are not duplicated, number  \r\n");
            cputs("  of postitions cannot exceed number of\r\n");
            cputs("  colors.  Please choose a different\r\n");
            cputs("  game setting.");
            cputs("\r\n\r\n        (Hit any key to continue.)");
            window_border(WHITE, "");

            combos = 0;
            refresh = TRUE;
            // The key that closes the box is left for the command loop.
            while (!kbhit()) {}
        } else {
            combo_allowed = TRUE;
            refresh = FALSE;
            combos = getcombinations();
            // Eight cells cleared first, so no digit of a longer count stays.
            gotoxy(posx[3], posy[3]);
            cprintf("        \b\b\b\b\b\b\b\b%ld", static_cast<long>(combos));
            gotoxy(posx[4], posy[4]);
            cprintf("  \b\b%d", getlevel(combos));
        }
    } while (!(cmd == 'M' && combo_allowed == TRUE));
}

}  // namespace tp
