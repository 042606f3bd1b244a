// The yardstick for start-up: the smallest SDL2 program that opens the
// game's window (same title, size and flags) and presents one frame, then
// waits to be closed. Built twice: SDL's default renderer, and the software
// renderer drawing into the window's own framebuffer.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/present/scaler.h"

namespace {

// Same trace line as the game's, so one script reads both.
void trace_frame()
{
    const char* path = std::getenv("TINTPUZZLER_TRACE");
    if (path == nullptr || *path == '\0') return;
    if (std::FILE* f = std::fopen(path, "a")) {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        std::fprintf(f, "frame %lld\n", static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
        std::fclose(f);
    }
}

}  // namespace

int main(int, char**)
{
#ifdef MINIMAL_SOFTWARE
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
#endif
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    SDL_Rect usable{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &usable);
    const tp::present::Box at = tp::present::opening_window({usable.x, usable.y, usable.w, usable.h});
    SDL_Window* window =
        SDL_CreateWindow("Tintpuzzler", at.x, at.y, at.w, at.h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (renderer == nullptr) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0xAA, 0xFF);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    trace_frame();

    SDL_Event e;
    while (SDL_WaitEvent(&e) && e.type != SDL_QUIT) {}
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
