#include "platform/sdl/window_size.h"

// Xlib comes in with this header, kept out of the rest of the window's code
// for the many plain names it defines as macros.
#include <SDL_syswm.h>

namespace tp::sdl {

bool window_system_size(SDL_Window* window, int& w, int& h)
{
#if defined(TINT_X11) && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &width, &height, &border, &depth) == 0)
        return false;
    w = static_cast<int>(width);
    h = static_cast<int>(height);
    return true;
#else
    (void)window;
    (void)w;
    (void)h;
    return false;
#endif
}

}  // namespace tp::sdl
