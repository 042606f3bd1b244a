#include "platform/sdl/window_system.h"

#include <csignal>

// Xlib comes in with this header, kept out of the rest of the window's code
// for the many plain names it defines as macros.
#include <SDL_syswm.h>

namespace tp::sdl {

#if defined(TINT_X11) && defined(SDL_VIDEO_DRIVER_X11)

namespace {

// Errors come on whichever connection made the request, SDL's wake-up
// message included, which a signal handler may send.
volatile std::sig_atomic_t destroyed = 0;
::Window watched = 0;
XErrorHandler earlier = nullptr;

int on_error(::Display* display, XErrorEvent* e)
{
    if (watched != 0 && e->resourceid == watched && (e->error_code == BadWindow || e->error_code == BadDrawable))
        destroyed = 1;
    // Once the window is gone, SDL's calls in flight go on with what the
    // failed requests left unanswered (a root window read from no reply):
    // their errors are the same destruction's.
    if (destroyed != 0) return 0;
    return earlier != nullptr ? earlier(display, e) : 0;
}

bool x11_window(SDL_Window* window, ::Display*& display, ::Window& id)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    id = info.info.x11.window;
    return true;
}

}  // namespace

bool window_system_size(SDL_Window* window, int& w, int& h)
{
    ::Display* display = nullptr;
    ::Window id = 0;
    if (!x11_window(window, display, id)) return false;
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (XGetGeometry(display, id, &root, &x, &y, &width, &height, &border, &depth) == 0) return false;
    w = static_cast<int>(width);
    h = static_cast<int>(height);
    return true;
}

void watch_for_destruction(SDL_Window* window)
{
    ::Display* display = nullptr;
    if (!x11_window(window, display, watched)) return;
    earlier = XSetErrorHandler(on_error);
}

bool window_destroyed(SDL_Window* window, bool ask)
{
    if (ask && destroyed == 0) {
        int w = 0, h = 0;
        window_system_size(window, w, h);  // a window that is gone answers with an error
    }
    return destroyed != 0;
}

#else

bool window_system_size(SDL_Window*, int&, int&) { return false; }
void watch_for_destruction(SDL_Window*) {}
bool window_destroyed(SDL_Window*, bool) { return false; }

#endif

}  // namespace tp::sdl
