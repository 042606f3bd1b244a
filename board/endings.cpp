// PLACEHOLDER until the win display lands.
#include "board/board.h"
#include "platform/console.h"

namespace tp {

void flashcode() { getch(); }

}  // namespace tp
