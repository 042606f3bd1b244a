// The graphics board: start-up and geometry, drawing, guess entry, the
// end-of-game messages and the title page.
#pragma once

namespace tp {

int setgraph();
void setscale();

void draw_board();
void diamond(double x, double y);

int getguesses();
void plus_cursor(int xp, int yp);

// Where the prompt and the messages above the board stand (top centre).
int message_x();
int message_y();
void flashcode();

void titlepage();

}  // namespace tp
