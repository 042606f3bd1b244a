// What a back end with a window and a real keyboard does the same way on
// every system: hands over the keys typed ahead, asks for events only while
// the game waits, runs the game's delays on the real clock or a recording's,
// renders the picture in the palette in use, and records the game. A back
// end supplies the window's side: the events, the wait for them, and
// showing the picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/palette.h"
#include "platform/present/recording.h"
#include "platform/present/typeahead.h"

namespace tp::present {

// Milliseconds on a clock that only moves forwards, for key arrivals.
std::int64_t steady_ms();

class KeyboardBackend : public Backend {
public:
    KeyboardBackend();
    ~KeyboardBackend() override;
    KeyboardBackend(const KeyboardBackend&) = delete;
    KeyboardBackend& operator=(const KeyboardBackend&) = delete;

    // Plays on the recording's clock and writes every key read into it.
    void record(Recording* recording);

    // Opens the window, once; the game the recording writes starts there.
    int detect_adapter() final;

    // The palette the picture is drawn in; a change made with cycle_palette
    // is remembered in `remember_in` (empty: nowhere).
    void use_palette(std::size_t index, std::string remember_in);
    int read_key() override;
    bool key_waiting() override;
    void sleep_ms(unsigned ms) override;
    long now_seconds() override;

protected:
    // A window is open: without one there is no keyboard to wait for.
    virtual bool window_open() const = 0;
    // Opens the window; false, with the reason told on standard error, when it cannot.
    virtual bool open_window() = 0;
    // Handles every event queued so far; may end the program (ProgramEnd).
    virtual void take_events() = 0;
    // Waits up to timeout_ms (no bound when negative) for an event, then
    // handles it and everything queued behind it; false when none came.
    virtual bool wait_events(int timeout_ms) = 0;
    // Renders the picture (render_picture) and shows it in the window.
    virtual void present() = 0;

    // One line with a timestamp in the trace file, when there is one.
    void trace(const char* what);
    // Queues the codes of one key press, stamped with the time it came.
    void push_key(const unsigned char* codes, int count);

    // The next palette, remembered; the picture is then rendered again.
    void cycle_palette();

    // The picture must be rendered again: the machine's screen moved on
    // since render_picture, or repaint asked for it.
    bool picture_changed() const;
    // Renders the machine's screen into picture_ in the palette in use.
    void render_picture();
    // The picture is rendered and shown again whatever the screen says (a
    // new window, an exposed one).
    void repaint() { repaint_ = true; }

    // The pointer goes while the player types and comes back when the mouse
    // itself moves. window_changed: the window changed size or place, so
    // for a while pointer motion is the window's own doing.
    bool pointer_shown() const { return pointer_shown_; }
    // The pointer was hidden, standing at (x, y) on the screen.
    void pointer_hidden_at(int x, int y);
    // The pointer is reported at (x, y) on the screen: true when it is to be
    // shown again, having been hidden and moved since.
    bool pointer_moved_to(int x, int y);
    void window_changed() { window_changed_at_ = steady_ms(); }

    std::vector<std::uint32_t> picture_;  // 640x350 0xRRGGBB
    Recording* recording_ = nullptr;

private:
    // Shows the machine's screen if it changed since it was last shown.
    void present_if_changed();

    KeyQueue keys_;
    std::uint64_t rendered_serial_ = 0;
    bool repaint_ = true;
    bool pointer_shown_ = true;
    int hidden_x_ = 0, hidden_y_ = 0;
    std::int64_t window_changed_at_ = 0;
    std::FILE* trace_ = nullptr;
    bool polled_empty_ = false;  // the last call was a key_waiting that found nothing
    std::size_t palette_ = 0;
    std::string palette_file_;
    bool palette_unsaved_told_ = false;
};

// Runs the program on the back end and returns its status; with record
// set, writes the game's keys there and finishes the recording after the
// program. A recording that cannot be written is reported on standard error
// before the window opens: status 2. The picture starts in the palette
// asked for, else the one the player chose last time (palette_file.h).
int run_recorded(Program program, KeyboardBackend& backend, const std::string& record,
                 std::optional<std::size_t> palette = std::nullopt);

}  // namespace tp::present
