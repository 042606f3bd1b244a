#include "platform/web/web_backend.h"

#include <emscripten/emscripten.h>

#include <cmath>
#include <optional>

#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/render.h"
#include "platform/web/web_imports.h"

namespace tp::web {

namespace {

std::vector<std::uint32_t>& picture()
{
    static std::vector<std::uint32_t> p(static_cast<std::size_t>(SCREEN_W) * SCREEN_H);
    return p;
}

}  // namespace

void render_rgba(std::vector<std::uint32_t>& out)
{
    out.resize(static_cast<std::size_t>(SCREEN_W) * SCREEN_H);
    render_display(display(), out.data());
    // 0xRRGGBB to the bytes R, G, B, A of a little-endian word.
    for (std::uint32_t& p : out) p = 0xFF000000u | (p & 0x00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
}

int run_on_page(Program program, double clock_seconds)
{
    static std::optional<WebBackend> page;
    page.emplace(clock_seconds);
    set_backend(&*page);
    return program();
}

WebBackend::WebBackend(double clock_seconds) : pinned_ms_(clock_seconds < 0 ? -1.0 : clock_seconds * 1000.0) {}

// The page always has a canvas to show graphics on.
int WebBackend::detect_adapter() { return VGA; }

void WebBackend::present_if_changed()
{
    if (shown_ && display().serial == shown_serial_) return;
    shown_ = true;
    shown_serial_ = display().serial;
    render_rgba(picture());
    tp_js_present(picture().data());
}

int WebBackend::read_key()
{
    polled_empty_ = false;
    for (;;) {
        const int code = tp_js_key_pop();
        if (code >= 0) return code;
        present_if_changed();
        tp_js_wait_key(-1);
    }
}

bool WebBackend::key_waiting()
{
    present_if_changed();
    if (tp_js_key_count() == 0 && polled_empty_) tp_js_wait_key(EMPTY_POLL_WAIT_MS);
    polled_empty_ = tp_js_key_count() == 0;
    return !polled_empty_;
}

void WebBackend::sleep_ms(unsigned ms)
{
    polled_empty_ = false;
    present_if_changed();
    if (pinned_ms_ >= 0) pinned_ms_ += ms;
    tp_js_sleep(static_cast<int>(ms));
}

long WebBackend::now_seconds()
{
    const double ms = pinned_ms_ >= 0 ? pinned_ms_ : tp_js_now_ms();
    // long has 32 bits here: past 2038 the count wraps, keeping the low bits
    // the game seeds its generator from.
    return static_cast<long>(static_cast<long long>(std::floor(ms / 1000.0)));
}

void WebBackend::program_exit(int status)
{
    present_if_changed();
    // Does not return: the page unwinds the program and says it has ended.
    tp_js_ended(status);
}

}  // namespace tp::web

// What the page asks of the machine besides running a program.
extern "C" {

// The machine at power-on, shown once: what a page that runs no program draws.
EMSCRIPTEN_KEEPALIVE void tp_show_power_on()
{
    tp::reset_machine();
    tp::web::render_rgba(tp::web::picture());
    tp_js_present(tp::web::picture().data());
}

// What is on view as colour numbers, for tests: 640x350 bytes.
EMSCRIPTEN_KEEPALIVE const unsigned char* tp_colour_numbers()
{
    static unsigned char numbers[tp::SCREEN_W * tp::SCREEN_H];
    std::vector<std::uint32_t> rgb(sizeof numbers);
    tp::render_display(tp::display(), rgb.data());
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        unsigned char n = 0;
        while (n < 15 && tp::ega_palette[n] != rgb[i]) ++n;
        numbers[i] = n;
    }
    return numbers;
}

// The code page 437 byte of a character typed, or -1 for none; control
// characters come from their keys, never from text.
EMSCRIPTEN_KEEPALIVE int tp_cp437(int code_point)
{
    return code_point < 0 ? -1 : tp::typed_key_code(static_cast<char32_t>(code_point));
}
}
