// What the text screens are built from: the grey title page, shadowed boxes,
// the double-line frame, labels whose place is kept for later, and the wait
// for a command key.
#pragma once

#include <optional>

namespace tp {

// The menu and the settings screen stand on the same grey page under the
// same cyan title line.
void title_screen();

// A box with a black shadow one row down and two columns right. The box is
// left as the current window, cleared to BACKGROUND, the cursor at its top
// left. Blank cells keep the text colour in force unless TEXT is given.
void shadowed_box(int left, int top, int right, int bottom, int background, std::optional<int> text = std::nullopt);

// The double-line frame on the edge cells of the current text window, with
// TITLE set into its top edge; the text colour is left at COLOR.
void window_border(int color, const char* title);

// Writes TEXT at the cursor and notes where it began.
void marked_cputs(const char* text, int& x, int& y);

// Waits for one of the letters of COMMANDS (upper case; either case is
// typed) and returns it. An extended key is read whole and ignored.
int read_command(const char* commands);

// The command letters of the main menu and of the settings screen, in the
// order their entries stand: each entry shows its letter as its hot letter.
constexpr char MENU_COMMANDS[] = "ICSE";
constexpr char SETTINGS_COMMANDS[] = "PCDM";

}  // namespace tp
