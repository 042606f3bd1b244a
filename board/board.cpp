// PLACEHOLDER until the board drawing lands: enters graphics and shows page 1.
#include "board/board.h"
#include "platform/graphics.h"

namespace tp {

void diamond(double, double) {}

void draw_board()
{
    setgraphmode(1);
    setactivepage(1);
    setvisualpage(1);
}

}  // namespace tp
