// The desktop window: shows what is on view, turns the real keyboard into
// PC key codes, and waits without spinning.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/present/keyboard.h"
#include "platform/present/scaler.h"
#include "platform/sdl/sdl_keys.h"

namespace tp::sdl {

class SdlBackend final : public present::KeyboardBackend {
public:
    SdlBackend() = default;
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void program_exit(int status) override;

private:
    bool window_open() const override { return window_ != nullptr; }
    void take_events() override;
    bool wait_events(int timeout_ms) override;
    void end_if_destroyed();
    bool open_window() override;
    void close_window();
    void set_icon();
    void handle(const SDL_Event& e);
    void present() override;
    bool present_to_surface();
    bool present_to_renderer();
    void toggle_fullscreen();
    void hide_pointer();
    void show_pointer_if_moved(int wx, int wy);
    void screen_point(int wx, int wy, int& x, int& y);

    SDL_Window* window_ = nullptr;
    // Only where the system gives no window surface (no native framebuffer).
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int texture_w_ = 0, texture_h_ = 0;

    std::vector<std::uint32_t> converted_;  // for window surfaces in another pixel format
    present::SharpScaler scaler_;
    KeyReader keys_;
};

}  // namespace tp::sdl
