#include "platform/present/keyboard.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <utility>

#include "platform/present/palette_file.h"

#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/render.h"

namespace tp::present {

namespace {

// How long after the window changed size or place pointer motion is taken
// for the window's own doing.
constexpr std::int64_t WINDOW_SETTLE_MS = 300;

}  // namespace

std::int64_t steady_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

KeyboardBackend::KeyboardBackend() : picture_(static_cast<std::size_t>(SCREEN_W) * SCREEN_H, 0)
{
    // Off unless asked for: timestamps of keys and frames for measuring.
    if (const char* path = std::getenv("TINTPUZZLER_TRACE"); path != nullptr && *path != '\0')
        trace_ = std::fopen(path, "a");
}

KeyboardBackend::~KeyboardBackend()
{
    if (trace_ != nullptr) std::fclose(trace_);
}

void KeyboardBackend::trace(const char* what)
{
    if (trace_ == nullptr) return;
    const auto ns = std::chrono::steady_clock::now().time_since_epoch() / std::chrono::nanoseconds(1);
    std::fprintf(trace_, "%s %lld\n", what, static_cast<long long>(ns));
    std::fflush(trace_);
}

void KeyboardBackend::push_key(const unsigned char* codes, int count)
{
    if (count == 0) return;
    keys_.push_key(codes, count, steady_ms());
    trace("key");
}

void KeyboardBackend::use_palette(std::size_t index, std::string remember_in)
{
    palette_ = index < palettes.size() ? index : 0;
    palette_file_ = std::move(remember_in);
}

void KeyboardBackend::cycle_palette()
{
    palette_ = (palette_ + 1) % palettes.size();
    repaint_ = true;
    trace("palette");
    if (palette_file_.empty()) return;
    // Said once: a player switching back and forth needs to hear it only the first time.
    if (std::string error; !remember_palette(palette_file_, palette_, error) && !palette_unsaved_told_) {
        std::fprintf(stderr, "tintpuzzler: the palette will not be remembered: %s\n", error.c_str());
        palette_unsaved_told_ = true;
    }
}

bool KeyboardBackend::picture_changed() const { return repaint_ || display().serial != rendered_serial_; }

void KeyboardBackend::present_if_changed()
{
    if (window_open() && picture_changed()) present();
}

void KeyboardBackend::render_picture()
{
    rendered_serial_ = display().serial;
    repaint_ = false;
    render_display(display(), picture_.data(), palettes[palette_].colours);
}

void KeyboardBackend::pointer_hidden_at(int x, int y)
{
    pointer_shown_ = false;
    hidden_x_ = x;
    hidden_y_ = y;
    trace("pointer-hidden");
}

// A window that changes size or place under a still pointer reports motion
// too, at once or when the change reaches the window.
bool KeyboardBackend::pointer_moved_to(int x, int y)
{
    if (pointer_shown_ || steady_ms() - window_changed_at_ < WINDOW_SETTLE_MS) return false;
    if (x == hidden_x_ && y == hidden_y_) return false;
    pointer_shown_ = true;
    trace("pointer-shown");
    return true;
}

void KeyboardBackend::record(Recording* recording)
{
    recording_ = recording;
    if (recording_ != nullptr) recording_->start(static_cast<long>(std::time(nullptr)), steady_ms());
}

int KeyboardBackend::detect_adapter()
{
    if (!window_open()) {
        if (!open_window()) return -1;
        if (recording_ != nullptr) recording_->begin();
    }
    // The adapter the game is told it runs on once the window is open.
    return VGA;
}

int KeyboardBackend::read_key()
{
    polled_empty_ = false;
    // A close or a signal behind a backlog of keys ends the game before the next key is handed over.
    if (window_open()) take_events();
    for (;;) {
        if (!keys_.empty()) {
            const std::int64_t arrived = keys_.front_arrival();
            const int code = keys_.pop();
            if (recording_ != nullptr) recording_->read(code, arrived, steady_ms());
            return code;
        }
        if (!window_open()) throw ProgramEnd{0};  // no keyboard to wait for
        present_if_changed();
        wait_events(-1);
    }
}

bool KeyboardBackend::key_waiting()
{
    if (!window_open()) return false;
    present_if_changed();
    take_events();
    if (keys_.empty() && polled_empty_) wait_events(EMPTY_POLL_WAIT_MS);
    polled_empty_ = keys_.empty();
    if (recording_ != nullptr) {
        if (keys_.empty())
            recording_->polled_empty();
        else
            recording_->polled_key(keys_.front_arrival());
    }
    return !keys_.empty();
}

void KeyboardBackend::sleep_ms(unsigned ms)
{
    polled_empty_ = false;
    if (recording_ != nullptr) recording_->slept(ms);
    if (!window_open()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    present_if_changed();
    const std::int64_t deadline = steady_ms() + ms;
    for (;;) {
        const std::int64_t now = steady_ms();
        if (now >= deadline) return;
        if (wait_events(static_cast<int>(deadline - now))) present_if_changed();
    }
}

long KeyboardBackend::now_seconds()
{
    // A recorded game runs on the clock its replay will have.
    return recording_ != nullptr ? recording_->now_seconds() : static_cast<long>(std::time(nullptr));
}

int run_recorded(Program program, KeyboardBackend& backend, const std::string& record,
                 std::optional<std::size_t> palette)
{
    const std::string palette_at = palette_file();
    backend.use_palette(starting_palette(palette, palette_at, stderr), palette_at);
    Recording recording;
    if (!record.empty()) {
        if (std::string error; !recording.open(record, error)) {
            std::fprintf(stderr, "tintpuzzler: %s\n", error.c_str());
            return 2;
        }
        backend.record(&recording);
    }
    int status = 0;
    {
        const BackendInstalled installed(backend);
        status = program();
    }
    recording.finish();
    backend.record(nullptr);
    return status;
}

}  // namespace tp::present
