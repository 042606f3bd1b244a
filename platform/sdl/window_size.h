// The size the window really has, asked of the window system itself.
#pragma once

#include <SDL.h>

namespace tp::sdl {

// The window's drawable size as the window system has it now, or false
// where it cannot be asked. SDL's own idea can be wrong: going full screen
// it takes the screen's size for granted, and on X11 with no window manager
// nothing changes the window and nothing tells SDL otherwise.
bool window_system_size(SDL_Window* window, int& w, int& h);

}  // namespace tp::sdl
