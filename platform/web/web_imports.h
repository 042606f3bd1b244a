// What the page's script gives the program (platform/web/library.js).
#pragma once

#include <cstdint>

extern "C" {
// The next key code, or -1 when none is queued.
int tp_js_key_pop();
int tp_js_key_count();
// Sleeps until a key is queued, at most timeout_ms (no bound when negative);
// returns at once when one is there already.
void tp_js_wait_key(int timeout_ms);
void tp_js_sleep(int ms);
double tp_js_now_ms();
// 640x350 RGBA pixels.
void tp_js_present(const std::uint32_t* rgba);
// Unwinds the program; never returns.
[[noreturn]] void tp_js_ended(int status);
}
