// The Windows window: shows what is on view through GDI, turns key messages
// into PC key codes, and waits in the message loop without spinning.
#pragma once

#include <windows.h>

#include "platform/present/keyboard.h"
#include "platform/present/scaler.h"

namespace tp::win32 {

class Win32Backend final : public present::KeyboardBackend {
public:
    Win32Backend() = default;
    ~Win32Backend() override;
    Win32Backend(const Win32Backend&) = delete;
    Win32Backend& operator=(const Win32Backend&) = delete;

    void program_exit(int status) override;

private:
    bool window_open() const override { return window_ != nullptr; }
    // Ends the program when the window was closed.
    void take_events() override;
    bool wait_events(int timeout_ms) override;
    static LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);
    bool open_window() override;
    void render();
    void present() override;
    // Shows the last rendered picture, scaled again when the window's size
    // or the picture changed.
    void paint(HDC dc);
    bool fit_bitmap(int w, int h);
    void toggle_fullscreen();
    void hide_pointer();
    void show_pointer_if_moved();

    HWND window_ = nullptr;
    HDC memory_dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_bitmap_ = nullptr;
    void* bits_ = nullptr;
    int bitmap_w_ = 0, bitmap_h_ = 0;

    char16_t high_surrogate_ = 0;
    bool closed_ = false;
    bool fullscreen_ = false;
    WINDOWPLACEMENT placement_{};
    bool rescale_ = false;  // picture_ changed since it was last scaled
    present::SharpScaler scaler_;
};

}  // namespace tp::win32
