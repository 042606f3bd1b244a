// The browser page: frames go to a canvas through the page's script, keys
// come from its key handler, and every wait gives the browser its thread
// back until a key or a timer wakes the program.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/backend.h"
#include "platform/palette.h"

namespace tp::web {

class WebBackend final : public Backend {
public:
    // clock_seconds < 0: the real clock. Otherwise a pinned clock that
    // starts there and moves only with delay(), as the replay's does for
    // keys typed ahead, so a page under test draws the same secret code.
    explicit WebBackend(double clock_seconds);

    int detect_adapter() override;
    int read_key() override;
    bool key_waiting() override;
    void sleep_ms(unsigned ms) override;
    long now_seconds() override;
    void program_exit(int status) override;

private:
    void present_if_changed();

    double pinned_ms_;
    std::uint64_t shown_serial_ = 0;
    bool shown_ = false;
    bool polled_empty_ = false;  // the last call was a key_waiting that found nothing
};

// Installs a fresh page back end and runs the program on it. clock_seconds
// as WebBackend takes it. A program that calls exit() ends through the
// page's script, which unwinds it and says that the game has ended.
int run_on_page(Program program, double clock_seconds);

// What is on view as 640x350 RGBA bytes, ready for a canvas, in the colours
// of the palette the page draws with.
void render_rgba(std::vector<std::uint32_t>& out);

// The palette the page draws with, the game's own until the page chooses
// another (tp_use_palette).
const Palette& page_palette();

}  // namespace tp::web
