// The empty board of a new game, drawn on the hidden page behind a notice.
#include <cstdint>

#include "board/board.h"
#include "board/name.h"
#include "game/state.h"
#include "platform/graphics.h"

namespace tp {

namespace {

// Coordinates truncate toward zero, so the corners reach one pixel further
// left and up than right and down.
void diamond(double cx, double cy)
{
    const double h = peg_space / 7.8;
    moveto(static_cast<int>(cx - h), static_cast<int>(cy));
    lineto(static_cast<int>(cx), static_cast<int>(cy + h));
    lineto(static_cast<int>(cx + h), static_cast<int>(cy));
    lineto(static_cast<int>(cx), static_cast<int>(cy - h));
    lineto(static_cast<int>(cx - h), static_cast<int>(cy));
}

// The notice stays on view while the board takes shape on page 1.
void show_notice()
{
    setgraphmode(MODE_640X350);
    cleardevice();
    setcolor(YELLOW);
    moveto(getmaxx() / 2, getmaxy() / 2);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    outtext("One Moment Please...");
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setactivepage(1);
}

// Its solid fill stays in force for fill_surface.
void draw_outline()
{
    setcolor(boardcolor);
    rectangle(x[1] - peg_space, y[12] - row_space, x[npegs] + 2 * peg_space, y[1] + row_space);
    setfillstyle(SOLID_FILL, backcolor);
    floodfill(getmaxx() / 2, getmaxy() / 2, boardcolor);
}

void draw_holes_and_diamonds()
{
    const std::int16_t numscorecols = npegs % 2 == 0 ? npegs / 2 : npegs / 2 + 1;
    for (std::int16_t row = 1; row <= 12; ++row) {
        for (std::int16_t n = 1; n <= npegs; ++n) circle(x[n], y[row], peg_space / 4);
        for (std::int16_t j = 0; j < numscorecols; ++j) {
            const std::int16_t x_cent = x[npegs] + peg_space + (j * peg_space) / 3;
            const std::int16_t lower = y[row] + peg_space / 6;
            const std::int16_t upper = y[row] - peg_space / 6;
            diamond(x_cent, lower);
            // An odd number of positions leaves the last column a single diamond.
            if (!(j == numscorecols - 1 && npegs % 2 == 1)) diamond(x_cent, upper);
        }
    }
}

void fill_surface()
{
    // draw_outline's solid fill: the whole screen outside the outline.
    floodfill(x[1] - peg_space - 1, y[1] + peg_space + 1, boardcolor);
    // The holes and diamonds are closed, so the pattern stops at them.
    setfillstyle(INTERLEAVE_FILL, boardcolor);
    floodfill(x[1] - peg_space / 2, y[1] + row_space / 2, boardcolor);
}

void draw_legend()
{
    const std::int16_t legend_x = getmaxx() * 5 / 6;
    const std::int16_t legend_top = (getmaxy() - ncolors * row_space) / 2;
    moveto(legend_x, legend_top);
    for (std::int16_t i = 0; i < ncolors; ++i) {
        char label[] = "<?> = ";
        label[1] = colour_table[i].key;
        setcolor(YELLOW);
        outtext(label);
        const std::int16_t pegcolor = colour_table[i].color;
        setcolor(pegcolor);
        circle(getx() + peg_space / 8, gety() + peg_space / 8, peg_space / 4);
        setfillstyle(SOLID_FILL, pegcolor);
        floodfill(getx(), gety(), pegcolor);
        moveto(legend_x, legend_top + (i + 1) * row_space);
    }
}

void draw_name_column()
{
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 2);
    for (std::int16_t k = 0; k <= 10; ++k) {
        moveto((x[1] - peg_space) / 2, getmaxy() / 6 + k * row_space);
        setcolor(name_letters[k].color);
        outtext(name_letters[k].letter);
    }
    // The messages drawn later on the board use the small bitmap font.
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 0);
}

void draw_top_bar()
{
    setcolor(BLUE);
    rectangle(0, 0, getmaxx(), row_space / 2);
    setfillstyle(SOLID_FILL, BLUE);
    floodfill(1, 1, BLUE);
}

void draw_frame()
{
    setlinestyle(SOLID_LINE, 1, THICK_WIDTH);
    moveto(0, 0);
    lineto(0, getmaxy());
    lineto(getmaxx(), getmaxy());
    lineto(getmaxx(), 0);
    setlinestyle(SOLID_LINE, 1, NORM_WIDTH);
}

}  // namespace

void draw_board()
{
    show_notice();
    draw_outline();
    draw_holes_and_diamonds();
    fill_surface();
    draw_legend();
    draw_name_column();
    draw_top_bar();
    draw_frame();
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    setvisualpage(1);
}

}  // namespace tp
