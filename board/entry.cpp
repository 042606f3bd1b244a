// PLACEHOLDER until guess entry lands: Esc abandons, Enter confirms.
#include "board/board.h"
#include "platform/console.h"

namespace tp {

void plus_cursor(int, int) {}

int getguesses()
{
    for (;;) {
        int k = getch();
        if (k == 27) return -2;
        if (k == 13) return 1;
    }
}

}  // namespace tp
