#include "platform/sdl/sdl_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <csignal>

#include <fcntl.h>
#include <unistd.h>

#include "platform/cp437.h"
#include "platform/machine.h"
#include "platform/present/icon.h"
#include "platform/sdl/window_system.h"

namespace tp::sdl {

namespace {

// The program decides how it draws, whatever the environment says: the
// window surface, which needs no GPU context, starts fast and stays small.
void set_hints()
{
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "0", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "1", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0", SDL_HINT_OVERRIDE);
    // A puzzle left waiting at its menu should not keep the screen awake.
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1", SDL_HINT_OVERRIDE);
}

// A closed terminal ends the game as SIGTERM does, through the quit event
// the video layer makes of it, so the recording is finished. Left alone
// when ignored, as under nohup.
void hangup_as_terminate(int)
{
    std::raise(SIGTERM);
}

void take_hangup()
{
    struct sigaction was {};
    if (sigaction(SIGHUP, nullptr, &was) != 0 || was.sa_handler != SIG_DFL) return;
    struct sigaction now {};
    now.sa_handler = hangup_as_terminate;
    sigemptyset(&now.sa_mask);
    sigaction(SIGHUP, &now, nullptr);
}

// Drivers that draw where nobody can see it: a player would face a game
// that waits for keys behind no window.
bool invisible_driver(const char* name)
{
    return name == nullptr || std::strcmp(name, "dummy") == 0 || std::strcmp(name, "offscreen") == 0;
}

// Probing for a display, SDL and the libraries under it complain on
// standard error about things that are not the player's problem (a missing
// XDG_RUNTIME_DIR, a Wayland socket that is not there): silence them while
// it looks.
int quiet_video_init()
{
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    const int result = SDL_Init(SDL_INIT_VIDEO);
    std::fflush(stderr);
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    if (null >= 0) close(null);
    return result;
}

// One line for the terminal, before the game's own message: what was
// missing and what to set. With nothing set SDL falls back to a driver that
// shows nothing, which is no display either.
void report_no_display()
{
    const auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v != nullptr && *v != '\0' ? v : nullptr;
    };
    const char* x11 = set("DISPLAY");
    const char* wayland = set("WAYLAND_DISPLAY");
    const char* driver = set("SDL_VIDEODRIVER");
    std::string line = "tintpuzzler: no display found";
    if (driver != nullptr && invisible_driver(driver))
        line =
            line + " with SDL_VIDEODRIVER=" + driver + "; unset it and set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland)";
    else if (x11 == nullptr && wayland == nullptr)
        line += ": set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland)";
    else
        line = line + " at" + (x11 ? std::string(" DISPLAY=") + x11 : "") +
               (wayland ? std::string(" WAYLAND_DISPLAY=") + wayland : "") +
               "; check DISPLAY (X11) or WAYLAND_DISPLAY (Wayland)";
    std::fprintf(stderr, "%s\n", line.c_str());
}

bool blank(const Cell& c) { return c.ch == ' ' || c.ch == 0; }

// Without a window the text screen is the only thing the player could
// have seen: hand it to the terminal, down to its last written row.
void print_text_screen(std::FILE* out)
{
    const Display& d = display();
    int last_row = -1;
    for (int r = 0; r < TEXT_ROWS; ++r)
        for (int c = 0; c < TEXT_COLS; ++c)
            if (!blank(d.cells[r * TEXT_COLS + c])) last_row = r;
    for (int r = 0; r <= last_row; ++r) {
        const Cell* row = d.cells + r * TEXT_COLS;
        int end = TEXT_COLS;
        while (end > 0 && blank(row[end - 1])) --end;
        std::string line;
        for (int c = 0; c < end; ++c) append_cell_utf8(line, row[c].ch);
        line += '\n';
        std::fputs(line.c_str(), out);
    }
    std::fflush(out);
}

// SDL ends a wait on X11 by sending the window a message over a second
// connection, and the server takes the requests of two connections in any
// order: a window destroyed just after such a message (a close that ends a
// wait sends one) can be gone when the message is taken, and the error ends
// the program as SDL_Quit closes that connection. Left alone, the window goes
// when the program's connections close at exit.
bool window_left_to_server()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

}  // namespace

SdlBackend::~SdlBackend()
{
    // Only the end of the program destroys the back end.
    if (!window_left_to_server()) close_window();
}

bool SdlBackend::open_window()
{
    set_hints();
    take_hangup();
    if (quiet_video_init() != 0) {
        report_no_display();
        return false;
    }
    if (invisible_driver(SDL_GetCurrentVideoDriver())) {
        report_no_display();
        SDL_Quit();
        return false;
    }
    SDL_Rect r{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &r);
    const present::Box usable{r.x, r.y, r.w, r.h};
    const present::Box at = present::opening_window(usable);
    window_ = SDL_CreateWindow("Tintpuzzler", at.x, at.y, at.w, at.h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        std::fprintf(stderr, "tintpuzzler: cannot open a window: %s\n", SDL_GetError());
        SDL_Quit();
        return false;
    }
    watch_for_destruction(window_);
    const present::Box least = present::smallest_window(usable);
    SDL_SetWindowMinimumSize(window_, least.w, least.h);
    set_icon();
    // Systems without a native framebuffer get a renderer and one
    // window-sized texture instead.
    if (SDL_GetWindowSurface(window_) == nullptr) {
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (renderer_ == nullptr) {
            std::fprintf(stderr, "tintpuzzler: cannot open a window: %s\n", SDL_GetError());
            close_window();
            return false;
        }
    }
    SDL_StartTextInput();
    // Key releases tell the game nothing; a flood of them would only fill the queue.
    SDL_EventState(SDL_KEYUP, SDL_IGNORE);
    repaint();
    return true;
}

void SdlBackend::set_icon()
{
    constexpr int size = present::ICON_WINDOW_SIZE;
    std::vector<std::uint32_t> icon = present::draw_icon(size);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(icon.data(), size, size, 32, size * 4, SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr) return;  // a window without its icon is still a game
    SDL_SetWindowIcon(window_, s);
    SDL_FreeSurface(s);
}

void SdlBackend::close_window()
{
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    const bool was_open = window_ != nullptr;
    window_ = nullptr;
    if (was_open) SDL_Quit();
}

void SdlBackend::handle(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_QUIT:
        throw ProgramEnd{0};
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            window_changed();
        switch (e.window.event) {
        case SDL_WINDOWEVENT_HIDDEN:
            // Hidden is also how a window destroyed by another program
            // (not a close asked for, as a window manager does) first shows.
            if (window_destroyed(window_, true)) throw ProgramEnd{0};
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            repaint();
            break;
        default:
            break;
        }
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        repaint();
        break;
    case SDL_MOUSEMOTION:
        show_pointer_if_moved(e.motion.x, e.motion.y);
        break;
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT: {
        // A player at the keyboard does not need the pointer over the picture.
        if (e.type == SDL_KEYDOWN) hide_pointer();
        const KeyAction a = keys_.read(e);
        if (a.quit) throw ProgramEnd{0};
        if (a.toggle_fullscreen) toggle_fullscreen();
        if (a.cycle_palette) cycle_palette();
        push_key(a.codes, a.count);
        break;
    }
    default:
        break;
    }
}

void SdlBackend::toggle_fullscreen()
{
    const Uint32 flags = SDL_GetWindowFlags(window_);
    const bool full = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (!full) hide_pointer();
    window_changed();
    repaint();
}

// Where the pointer stands on the screen, from a place in the window.
void SdlBackend::screen_point(int wx, int wy, int& x, int& y)
{
    SDL_GetWindowPosition(window_, &x, &y);
    x += wx;
    y += wy;
}

void SdlBackend::hide_pointer()
{
    if (!pointer_shown()) return;
    int wx = 0, wy = 0, x = 0, y = 0;
    SDL_GetMouseState(&wx, &wy);
    screen_point(wx, wy, x, y);
    SDL_ShowCursor(SDL_DISABLE);
    pointer_hidden_at(x, y);
}

// Only a move of the mouse itself brings the pointer back.
void SdlBackend::show_pointer_if_moved(int wx, int wy)
{
    int x = 0, y = 0;
    screen_point(wx, wy, x, y);
    if (pointer_moved_to(x, y)) SDL_ShowCursor(SDL_ENABLE);
}

void SdlBackend::present()
{
    render_picture();
    if (renderer_ != nullptr ? present_to_renderer() : present_to_surface()) trace("frame");
}

bool SdlBackend::present_to_surface()
{
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (s == nullptr || s->w <= 0 || s->h <= 0) return false;
    // The surface has the size SDL believes in; the picture is fitted to
    // the part of it the window really shows. A surface smaller than the
    // window is SDL behind a change whose size event is on its way.
    int w = s->w, h = s->h;
    if (window_system_size(window_, w, h)) {
        w = std::min(w, s->w);
        h = std::min(h, s->h);
    }
    if (w <= 0 || h <= 0) return false;
    scaler_.set_target(w, h);
    const Uint32 format = s->format->format;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
        scaler_.scale(picture_.data(), s->pixels, s->pitch);
    } else {
        const int pitch = w * 4;
        converted_.resize(static_cast<std::size_t>(w) * h);
        scaler_.scale(picture_.data(), converted_.data(), pitch);
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, converted_.data(), pitch, format, s->pixels, s->pitch);
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    const SDL_Rect shown{0, 0, w, h};
    return SDL_UpdateWindowSurfaceRects(window_, &shown, 1) == 0;
}

bool SdlBackend::present_to_renderer()
{
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    if (texture_ == nullptr || w != texture_w_ || h != texture_h_) {
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (texture_ == nullptr) return false;
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        texture_w_ = w;
        texture_h_ = h;
    }
    scaler_.set_target(w, h);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return false;
    scaler_.scale(picture_.data(), pixels, pitch);
    SDL_UnlockTexture(texture_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    return true;
}

void SdlBackend::take_events()
{
    // One pump, then only what it brought: a flood of keys cannot keep this loop going.
    SDL_PumpEvents();
    SDL_Event batch[64];
    int n = 0;
    while ((n = SDL_PeepEvents(batch, 64, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0)
        for (int i = 0; i < n; ++i) handle(batch[i]);
    end_if_destroyed();
}

bool SdlBackend::wait_events(int timeout_ms)
{
    // A window found gone while it was drawn sends no more events to wait for.
    end_if_destroyed();
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, timeout_ms)) return false;
    handle(e);
    take_events();
    return true;
}

// A window destroyed by another program ends the game as a close does.
void SdlBackend::end_if_destroyed()
{
    if (window_destroyed(window_, false)) throw ProgramEnd{0};
}

void SdlBackend::program_exit(int)
{
    if (window_ == nullptr) print_text_screen(stdout);
}

}  // namespace tp::sdl
