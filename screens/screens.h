// The text-mode screens: framed windows, main menu, settings, instructions.
#pragma once

#include "screens/frames.h"

namespace tp {

// What menu returns.
constexpr int MENU_START = 0;
constexpr int MENU_EXIT = -3;
int menu();

void changesettings();

void instructions();

}  // namespace tp
