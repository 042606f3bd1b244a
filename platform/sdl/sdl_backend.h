// The desktop window: shows what is on view, turns the real keyboard into
// PC key codes, and waits without spinning.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/backend.h"
#include "platform/present/recording.h"
#include "platform/present/scaler.h"
#include "platform/sdl/sdl_keys.h"

namespace tp::sdl {

class SdlBackend final : public Backend {
public:
    SdlBackend();
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Plays on the recording's clock and writes every key read into it.
    void record(present::Recording* recording);

    int detect_adapter() override;
    int read_key() override;
    bool key_waiting() override;
    void sleep_ms(unsigned ms) override;
    long now_seconds() override;
    void program_exit(int status) override;

private:
    bool open_window();
    void close_window();
    void set_icon();
    void handle(const SDL_Event& e);
    // Handles every event queued so far; keys beyond the buffer are dropped.
    void take_events();
    // Waits up to timeout_ms (no bound when negative) for an event, then
    // handles it and everything queued behind it; false when none came.
    bool wait_events(int timeout_ms);
    void present_if_changed();
    void present();
    bool present_to_surface();
    bool present_to_renderer();
    void toggle_fullscreen();
    void hide_pointer();
    void show_pointer_if_moved(int wx, int wy);
    void screen_point(int wx, int wy, int& x, int& y);
    void trace(const char* what);

    SDL_Window* window_ = nullptr;
    // Only where the system gives no window surface (no native framebuffer).
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int texture_w_ = 0, texture_h_ = 0;

    KeyQueue keys_;
    std::uint64_t shown_serial_ = 0;
    bool pointer_shown_ = true;
    int hidden_at_x_ = 0, hidden_at_y_ = 0;  // where the pointer stood on screen when it was hidden
    Uint64 window_changed_at_ = 0;
    bool stale_ = true;                     // the window needs painting whatever the serial says
    bool polled_empty_ = false;             // the last call was a key_waiting that found nothing
    std::vector<std::uint32_t> picture_;    // 640x350 0xRRGGBB
    std::vector<std::uint32_t> converted_;  // for window surfaces in another pixel format
    present::SharpScaler scaler_;
    std::FILE* trace_ = nullptr;
    present::Recording* recording_ = nullptr;
};

}  // namespace tp::sdl
