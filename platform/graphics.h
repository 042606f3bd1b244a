// The graphics interface the game draws through: two 640x350 pages of
// colour numbers 0-15, classic drawing state, lines, circles, flood fill,
// a bitmap font and a stroked font. Everything lives in memory; a back end
// only shows what is on view.
#pragma once

#include "platform/colors.h"

namespace tp {

// Adapter codes: what detection finds, and the drivers the game accepts.
enum graphics_drivers { DETECT = 0, EGA = 3, VGA = 9 };
// Every mode number gives the one 640x350 two-page mode; the game asks for this one.
enum graphics_modes { MODE_640X350 = 1 };
enum graphics_errors { grOk = 0, grNotDetected = -2 };
enum fill_styles { SOLID_FILL = 1, INTERLEAVE_FILL = 9 };
enum line_styles { SOLID_LINE = 0 };
enum line_widths { NORM_WIDTH = 1, THICK_WIDTH = 3 };
enum text_fonts { DEFAULT_FONT = 0, TRIPLEX_FONT = 1 };
// Text is always upright, the only direction the game writes in.
enum text_directions { HORIZ_DIR = 0 };
enum text_just { LEFT_TEXT = 0, CENTER_TEXT = 1, BOTTOM_TEXT = 0, TOP_TEXT = 2 };

// Built into the program, so that no driver or font file is ever read.
extern const unsigned char EGAVGA_driver[];
extern const unsigned char triplex_font[];

// Power-on drawing state, both pages blank, text mode on view.
void reset_graphics();

int registerbgidriver(const void* driver);  // negative: refused
int registerbgifont(const void* font);      // negative: refused
void initgraph(int* graphdriver, int* graphmode, const char* path);
int graphresult();
void setgraphmode(int mode);
void restorecrtmode();
void closegraph();

void cleardevice();
void setactivepage(int page);
void setvisualpage(int page);

void setcolor(int color);
void setfillstyle(int pattern, int color);
void setlinestyle(int linestyle, unsigned upattern, int thickness);
void settextstyle(int font, int direction, int charsize);
void settextjustify(int horiz, int vert);
void moveto(int x, int y);
void moverel(int dx, int dy);
int getx();
int gety();

void line(int x1, int y1, int x2, int y2);
void lineto(int x, int y);
void rectangle(int left, int top, int right, int bottom);
void circle(int x, int y, int radius);
void outtext(const char* text);
int textwidth(const char* text);
int textheight(const char* text);
void floodfill(int x, int y, int border);
int getpixel(int x, int y);
void putpixel(int x, int y, int color);
int getmaxx();
int getmaxy();

}  // namespace tp
