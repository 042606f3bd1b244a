// PLACEHOLDER until the title page lands: waits for one key.
#include "board/board.h"
#include "platform/console.h"

namespace tp {

void titlepage() { getch(); }

}  // namespace tp
