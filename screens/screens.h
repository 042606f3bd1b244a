// The text-mode screens: framed windows, main menu, settings, instructions.
#pragma once

#include "game/state.h"
#include "screens/frames.h"

namespace tp {

// What menu returns.
constexpr int MENU_START = 0;
constexpr int MENU_EXIT = -3;
int menu();

void changesettings();
int changeval(int currentval, int minval, int maxval, int startposx, int startposy, Boolean redisplay);
void hots(const int* cols, const int* rows, Boolean hots_on);

void instructions();

}  // namespace tp
