#include "board/board.h"
#include "game/state.h"
#include "platform/graphics.h"

namespace tp {

int setgraph()
{
    int graphdriver = DETECT;
    int graphmode = 0;
    if (registerbgidriver(EGAVGA_driver) < 0) return GRAPH_REFUSED;
    if (registerbgifont(triplex_font) < 0) return GRAPH_REFUSED;
    initgraph(&graphdriver, &graphmode, "");
    if (graphresult() != grOk) return GRAPH_UNSUPPORTED;
    if (graphdriver != EGA && graphdriver != VGA) {
        closegraph();
        return GRAPH_UNSUPPORTED;
    }
    setgraphmode(MODE_640X350);
    return GRAPH_OK;
}

void setscale()
{
    peg_space = static_cast<std::int16_t>(getmaxx() / 20);
    x_center = static_cast<std::int16_t>(getmaxx() / 2);
    const int y_bottom = getmaxy() - getmaxy() / 10;
    // Truncation, not rounding: every x_left here is an exact half.
    const int x_left = static_cast<int>(x_center - (peg_space / 2) * (npegs + 0.1));
    row_space = static_cast<std::int16_t>(getmaxy() / 15);
    for (int n = 1; n <= npegs; ++n) x[n] = static_cast<std::int16_t>(x_left + (n - 1) * peg_space);
    for (int r = 1; r <= 12; ++r) y[r] = static_cast<std::int16_t>(y_bottom - (r - 1) * row_space);
}

// The prompt and both end-of-game messages hang from this point, above the top row.
int message_x() { return getmaxx() / 2; }
int message_y() { return static_cast<int>(y[12] - 1.5 * row_space); }

}  // namespace tp
