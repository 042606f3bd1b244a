// What the window system itself says of the window, where SDL's own idea
// falls short.
#pragma once

#include <SDL.h>

namespace tp::sdl {

// The window's drawable size as the window system has it now, or false
// where it cannot be asked. SDL's own idea can be wrong: going full screen
// it takes the screen's size for granted, and on X11 with no window manager
// nothing changes the window and nothing tells SDL otherwise.
bool window_system_size(SDL_Window* window, int& w, int& h);

// From now on a request about the window that fails because another
// program destroyed it marks the window gone instead of ending the program
// (Xlib's way with any error); other errors end it as before.
void watch_for_destruction(SDL_Window* window);

// Whether the window was found destroyed; with ask, the window system is
// asked first.
bool window_destroyed(SDL_Window* window, bool ask);

}  // namespace tp::sdl
