// The settings screen: positions, colours and duplication edited in place
// with an inline value picker, the count and level kept up to date, and no
// way back to the menu while the settings cannot be played.
#include "game/rules.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "screens/screens.h"

namespace tp {

using namespace crt;

namespace {

// Where the screen's parts stand, taken from the cursor as they are written:
// the four hot letters, the three pickers, the count and the level.
struct Layout {
    int hotx[4] = {};
    int hoty[4] = {};
    int posx[5] = {};
    int posy[5] = {};
};

enum Field { POSITIONS = 0, COLORS = 1, DUPLICATION = 2 };
constexpr int COUNT = 3;
constexpr int LEVEL = 4;

// Picker values 0 and 1 stand for Y (repeats allowed) and N.
int dup_to_picker(Boolean dup) { return (dup + 3) % 2; }
Boolean picker_to_dup(int duptemp) { return static_cast<Boolean>((duptemp + 3) % 2); }

// Values below 3 only occur in the Y/N field: 0 shows Y, 1 shows N.
bool is_yes_no(int value) { return value < 3; }

// A picker value in its three cells; BACK first steps back over the cells
// just written.
void write_value(int value, bool back)
{
    if (is_yes_no(value))
        cprintf(back ? "\b\b\b %c " : " %c ", value == 0 ? 'Y' : 'N');
    else
        cprintf(back ? "\b\b\b %d " : " %d ", value);
}

void hots(const int* cols, const int* rows, Boolean hots_on)
{
    int n;

    if (hots_on == TRUE)
        textcolor(YELLOW);
    else
        textcolor(BLUE);
    for (n = 0; n <= 3; ++n) {
        gotoxy(cols[n], rows[n]);
        putch(SETTINGS_COMMANDS[n]);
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
        write_value(currentval, false);
        textbackground(CYAN);
        textcolor(BLUE);
        if (redisplay == TRUE) return currentval;

        cmd = toupper(getch());
        if (cmd == KEY_EXTENDED) {
            cmd = getch();
            if (cmd == SCAN_LEFT && currentval > minval) {
                write_value(currentval, true);
                --currentval;
            } else if (cmd == SCAN_RIGHT && currentval < maxval) {
                write_value(currentval, true);
                ++currentval;
            }
        } else if (is_yes_no(currentval)) {
            if (cmd == 'Y' || cmd == 'N') {
                write_value(currentval, true);
                currentval = cmd == 'Y' ? 0 : 1;
            }
        } else if (cmd - '0' >= minval && cmd - '0' <= maxval) {
            write_value(currentval, true);
            currentval = cmd - '0';
        }
    }
}

// Runs the picker of one field: with REDISPLAY only shows the current value.
void pick(Field field, const Layout& at, Boolean redisplay)
{
    const int x = at.posx[field];
    const int y = at.posy[field];
    switch (field) {
    case POSITIONS:
        npegs = static_cast<std::int16_t>(changeval(npegs, MIN_PEGS, MAX_PEGS, x, y, redisplay));
        break;
    case COLORS:
        ncolors = static_cast<std::int16_t>(changeval(ncolors, MIN_COLORS, MAX_COLORS, x, y, redisplay));
        break;
    case DUPLICATION:
        duplicate_colors = picker_to_dup(changeval(dup_to_picker(duplicate_colors), 0, 1, x, y, redisplay));
        break;
    }
}

void draw_page(Layout& at, std::uint32_t combos)
{
    title_screen();
    // Blank cells keep the white of the title line.
    shadowed_box(15, 5, 65, 17, CYAN);
    textcolor(BLUE);

    cputs("\r\n\r\n   Game Settings:\r\n");
    cputs("      Number of code ");
    marked_cputs("Positions: ", at.hotx[0], at.hoty[0]);
    marked_cputs(" 3  4  5  6   ", at.posx[POSITIONS], at.posy[POSITIONS]);
    cputs("\r\n      Number of code ");
    marked_cputs("Colors:  ", at.hotx[1], at.hoty[1]);
    marked_cputs(" 4  5  6  7  8  ", at.posx[COLORS], at.posy[COLORS]);
    cputs("\r\n      ");
    marked_cputs("Duplication of colors allowed?  ", at.hotx[2], at.hoty[2]);
    marked_cputs(" Y  N \r\n", at.posx[DUPLICATION], at.posy[DUPLICATION]);
    cputs("\r\n   Return to ");
    marked_cputs("Main menu", at.hotx[3], at.hoty[3]);

    for (int n = 0; n <= 3; ++n) {
        textcolor(YELLOW);
        gotoxy(at.hotx[n], at.hoty[n]);
        putch(SETTINGS_COMMANDS[n]);
        if (n <= DUPLICATION) pick(static_cast<Field>(n), at, TRUE);
    }

    textcolor(BLUE);
    cprintf("\r\n\r\n     Possible code combinations: ");
    at.posx[COUNT] = wherex();
    at.posy[COUNT] = wherey();
    cprintf("%ld", static_cast<long>(combos));
    cprintf("\r\n     Difficulty level (1 - 32): ");
    at.posx[LEVEL] = wherex();
    at.posy[LEVEL] = wherey();
    cprintf("%d", getlevel(combos));
    window_border(WHITE, "");
}

void show_impossible()
{
    // Background 10 keeps its low bits only: the same green as the picker.
    shadowed_box(20, 7, 60, 14, LIGHTGREEN);
    cputs("\r\n  ");
    cputs("If colors are not duplicated, number  \r\n");
    cputs("  of postitions cannot exceed number of\r\n");
    cputs("  colors.  Please choose a different\r\n");
    cputs("  game setting.");
    cputs("\r\n\r\n        (Hit any key to continue.)");
    window_border(WHITE, "");
}

void update_count(const Layout& at, std::uint32_t combos)
{
    // Eight cells cleared first, so no digit of a longer count stays.
    gotoxy(at.posx[COUNT], at.posy[COUNT]);
    cprintf("        \b\b\b\b\b\b\b\b%ld", static_cast<long>(combos));
    gotoxy(at.posx[LEVEL], at.posy[LEVEL]);
    cprintf("  \b\b%d", getlevel(combos));
}

}  // namespace

void changesettings()
{
    std::uint32_t combos = 0;
    Boolean combo_allowed = TRUE;
    Boolean refresh = TRUE;
    int cmd = 0;
    Layout at;

    do {
        if (refresh == TRUE) {
            // After an error box the count stays 0 until a command makes the
            // settings playable again.
            if (combo_allowed == TRUE) combos = getcombinations();
            draw_page(at, combos);
        }

        cmd = read_command(SETTINGS_COMMANDS);
        if (cmd != 'M') {
            hots(at.hotx, at.hoty, FALSE);
            pick(cmd == 'P' ? POSITIONS : cmd == 'C' ? COLORS : DUPLICATION, at, FALSE);
        }
        hots(at.hotx, at.hoty, TRUE);

        if (ncolors < npegs && duplicate_colors == FALSE) {
            combo_allowed = FALSE;
            show_impossible();
            combos = 0;
            refresh = TRUE;
            // The key that closes the box is left for the command loop.
            while (!kbhit()) {}
        } else {
            combo_allowed = TRUE;
            refresh = FALSE;
            combos = getcombinations();
            update_count(at, combos);
        }
    } while (!(cmd == 'M' && combo_allowed == TRUE));
}

}  // namespace tp
