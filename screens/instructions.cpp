// The instructions page, shown twice: first under a note box about the
// documentation file, then alone in a frame round the whole screen.
#include "platform/console.h"
#include "platform/runtime.h"
#include "screens/screens.h"

namespace tp {

using namespace crt;

namespace {

void write_page()
{
    textcolor(WHITE);
    cputs("\r\n  Game Instructions:\r\n");
    textcolor(BLUE);
    cputs("          The object of the game is to deduce the color code sequence\r\n");
    cputs("     (selected by the computer) in as few tries as possible.\r\n");
    cputs("          Use left and right arrow keys and the color 'hot keys' to input\r\n");
    cputs("     a code 'guess'. Hit <ENTER> key to enter your guess.  The accuracy\r\n");
    cputs("     of your guess will be scored and the results will be displayed to\r\n");
    cputs("     the right of that row as follows:\r\n");
    cputs("              -Each black diamond indicates that one of the entries of your\r\n");
    cputs("                    guess contains the correct color in the correct position.\r\n");
    cputs("              -Each white diamond indicates that you have entered a correct\r\n");
    cputs("                    color, but not in the correct postion.\r\n");
    cputs("          Continue entering rows of code guesses until you have 'cracked'\r\n");
    cputs("     the code.\r\n");
    textcolor(WHITE);
    cputs("\r\n  Menu Commands:\r\n");
    textcolor(BLUE);
    cputs("          Letters highlighted in yellow designate 'hot keys'. Strike hot key\r\n");
    cputs("     to activate coresponding command.  Game settings may be changed by\r\n");
    cputs("     typing 'C' at the Main Menu, and then using hot keys, arrow keys, and\r\n");
    cputs("     <ENTER> key to select desired game settings.\r\n");
    textcolor(WHITE);
    cputs("\r\n  Game Abort Option:\r\n");
    textcolor(BLUE);
    cputs("          Hit <ESC> key at any time to abort game and return to Main Menu.\r\n");
}

// The page alone on a cleared screen.
void show_page()
{
    window(1, 1, 80, 25);
    textbackground(CYAN);
    clrscr();
    write_page();
}

// The note box over the first showing, waiting for a key.
void show_note()
{
    // Background 10 keeps its low bits only: green.
    shadowed_box(10, 7, 70, 17, LIGHTGREEN);
    cputs("\r\n\r\n");
    cputs("      The online game instructions are very brief,\r\n");
    cputs("      but hopefully will be enough to get you started.\r\n");
    cputs("      Detailed information regarding the operation of\r\n");
    cputs("      this program can be found in the TINTPUZL.DOC file\r\n");
    cputs("      distributed with this program.  If you have any\r\n");
    cputs("      questions or problems, feel free to contact\r\n");
    cputs("      Quillbrook Software.");
    window_border(WHITE, "");
    gotoxy(19, 11);
    textcolor(WHITE);
    cputs(" Hit any key to continue ");
    // One code only: an extended key's scan code answers the next wait.
    getch();
}

// The frame round the second showing, with its prompt in the bottom edge.
void frame_page()
{
    window_border(WHITE, "");
    // The frame leaves the text colour white for the prompt.
    gotoxy(23, 25);
    cputs(" Hit any key to return to Main Menu ");
}

}  // namespace

void instructions()
{
    show_page();
    show_note();
    show_page();
    frame_page();
    getch();
}

}  // namespace tp
