// The graphics board: start-up and geometry, drawing, guess entry, the
// end-of-game messages and the title page.
#pragma once

namespace tp {

// What setgraph returns.
constexpr int GRAPH_OK = 1;
constexpr int GRAPH_REFUSED = 0;       // the built-in driver or font was refused
constexpr int GRAPH_UNSUPPORTED = -1;  // no EGA or VGA found
int setgraph();
void setscale();

void draw_board();

// What getguesses returns.
constexpr int GUESS_ENTERED = 1;
constexpr int GUESS_ABANDONED = -2;
int getguesses();

// Where the prompt and the messages above the board stand (top centre).
int message_x();
int message_y();
void flashcode();

void titlepage();

}  // namespace tp
