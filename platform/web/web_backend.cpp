#include "platform/web/web_backend.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <string_view>

#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/present/scaler.h"
#include "platform/present/typeahead.h"
#include "platform/render.h"
#include "platform/script/format.h"
#include "platform/web/web_imports.h"

namespace tp::web {

namespace {

std::vector<std::uint32_t>& picture()
{
    static std::vector<std::uint32_t> p(static_cast<std::size_t>(SCREEN_W) * SCREEN_H);
    return p;
}

std::size_t palette_in_use = 0;  // its place in tp::palettes

// The page reads a palette's name up to a NUL (tp_palette_name).
static_assert(std::all_of(palettes.begin(), palettes.end(),
                          [](const NamedPalette& p) { return p.name.data()[p.name.size()] == '\0'; }));

// Puts what is on view on the page's canvas.
void show()
{
    render_rgba(picture());
    tp_js_present(picture().data());
}

// The browser's names (KeyboardEvent.key) for the keys that type no
// character, with the codes of the names key scripts give them; a script
// name that does not exist does not compile.
struct PageKey {
    const char* page;
    int first, second;
};
constexpr PageKey page_key(const char* page, std::string_view script)
{
    const tp::script::KeyName& k = *tp::script::find_key_name(script);
    return {page, k.first, k.second};
}
// clang-format off
// Tab and F5, which no screen of the game uses, are not here: they stay with
// the browser (Tab reaches the page's controls, F5 reloads), as F11 and F12 do.
constexpr PageKey page_keys[] = {
    page_key("Enter", "<ENTER>"), page_key("Escape", "<ESC>"), page_key("Backspace", "<BKSP>"),
    page_key("ArrowLeft", "<LEFT>"), page_key("ArrowRight", "<RIGHT>"),
    page_key("ArrowUp", "<UP>"), page_key("ArrowDown", "<DOWN>"), page_key("Home", "<HOME>"),
    page_key("End", "<END>"), page_key("PageUp", "<PGUP>"), page_key("PageDown", "<PGDN>"),
    page_key("Insert", "<INS>"), page_key("Delete", "<DEL>"),
    page_key("F1", "<F1>"), page_key("F2", "<F2>"), page_key("F3", "<F3>"), page_key("F4", "<F4>"),
    page_key("F6", "<F6>"), page_key("F7", "<F7>"), page_key("F8", "<F8>"),
    page_key("F9", "<F9>"), page_key("F10", "<F10>"),
};
// clang-format on

}  // namespace

const Palette& page_palette() { return palettes[palette_in_use].colours; }

void render_rgba(std::vector<std::uint32_t>& out)
{
    out.resize(static_cast<std::size_t>(SCREEN_W) * SCREEN_H);
    render_display(display(), out.data(), page_palette());
    // 0xRRGGBB to the bytes R, G, B, A of a little-endian word.
    for (std::uint32_t& p : out) p = 0xFF000000u | (p & 0x00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
}

int run_on_page(Program program, double clock_seconds)
{
    // Static: a program that calls exit() is ended by the page's script (see
    // program_exit), whose exception leaves every frame below without running
    // a destructor. `installed` then never takes the back end out, and it
    // stays a live object until the next run replaces it.
    static std::optional<WebBackend> page;
    page.emplace(clock_seconds);
    const BackendInstalled installed(*page);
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
    show();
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
    // Does not return, as backend.h allows: C++ exceptions are not caught in
    // this build, so the page's script unwinds the program and says it has
    // ended.
    tp_js_ended(status);
}

}  // namespace tp::web

// What the page asks of the machine besides running a program.
extern "C" {

// The machine at power-on, shown once: what a page that runs no program draws.
EMSCRIPTEN_KEEPALIVE void tp_show_power_on()
{
    tp::reset_machine();
    tp::web::show();
}

// The i-th palette's name, in the order a player cycles through them (the
// first the game's own), or null past the last.
EMSCRIPTEN_KEEPALIVE const char* tp_palette_name(int i)
{
    return i >= 0 && static_cast<std::size_t>(i) < tp::palette_count ? tp::palettes[i].name.data() : nullptr;
}

// Draws from now on in the i-th palette; false, and no change, for a number
// that is none. The page then shows the picture again (tp_show_again) while
// a game is on view.
EMSCRIPTEN_KEEPALIVE bool tp_use_palette(int i)
{
    if (tp_palette_name(i) == nullptr) return false;
    tp::web::palette_in_use = static_cast<std::size_t>(i);
    return true;
}

// What is on view, drawn again: after a change of palette, whose new colours
// the player sees at once rather than at the next key.
EMSCRIPTEN_KEEPALIVE void tp_show_again() { tp::web::show(); }

// What is on view as colour numbers, for tests: 640x350 bytes, read back
// from the picture in the palette the page draws with, so a test sees that
// the colours on the page stand for the same numbers under every palette.
EMSCRIPTEN_KEEPALIVE const unsigned char* tp_colour_numbers()
{
    static unsigned char numbers[tp::SCREEN_W * tp::SCREEN_H];
    const tp::Palette& palette = tp::web::page_palette();
    std::vector<std::uint32_t> rgb(sizeof numbers);
    tp::render_display(tp::display(), rgb.data(), palette);
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        unsigned char n = 0;
        while (n < 15 && palette[n] != rgb[i]) ++n;
        numbers[i] = n;
    }
    return numbers;
}

// The key code of a character typed at the key with USB usage usb (-1 for
// none known): its code page 437 byte, or what a US keyboard types there.
EMSCRIPTEN_KEEPALIVE int tp_typed_key(int code_point, int usb, int shift, int caps_lock)
{
    if (code_point < 0) return -1;
    return tp::typed_key_code(static_cast<char32_t>(code_point), {usb, -1, shift != 0, caps_lock != 0});
}

// The places a US keyboard types a character at, by the page's name for
// them (KeyboardEvent.code), read once at start: place i's name, or null
// past the last, and its USB usage.
EMSCRIPTEN_KEEPALIVE const char* tp_us_key_name(int i) { return tp::us_key_name(i); }
EMSCRIPTEN_KEEPALIVE int tp_us_key_usb(int i) { return tp::us_key_usb(i); }

// What the page reads once when it starts, so that its script repeats none
// of the program's numbers: the picture's size, how many codes it holds
// typed ahead, and the codes of each key without a character by the
// browser's name for it.
EMSCRIPTEN_KEEPALIVE int tp_picture_width() { return tp::SCREEN_W; }
EMSCRIPTEN_KEEPALIVE int tp_picture_height() { return tp::SCREEN_H; }
EMSCRIPTEN_KEEPALIVE int tp_type_ahead_codes() { return tp::present::TYPE_AHEAD_CODES; }

// The i-th key's name (KeyboardEvent.key), or null past the last.
EMSCRIPTEN_KEEPALIVE const char* tp_page_key_name(int i)
{
    return i >= 0 && i < static_cast<int>(std::size(tp::web::page_keys)) ? tp::web::page_keys[i].page : nullptr;
}

// The i-th key's code number n (0 or 1), or -1 where it has none.
EMSCRIPTEN_KEEPALIVE int tp_page_key_code(int i, int n)
{
    if (tp_page_key_name(i) == nullptr) return -1;
    const tp::web::PageKey& key = tp::web::page_keys[i];
    return n == 0 ? key.first : n == 1 ? key.second : -1;
}

// Where the picture goes on a w x h canvas: the largest 4:3 box centred in
// it, the window's own (x, y, width, height).
EMSCRIPTEN_KEEPALIVE const int* tp_fit_4_3(int w, int h)
{
    static int box[4];
    const tp::present::Box b = tp::present::fit_4_3(w, h);
    box[0] = b.x;
    box[1] = b.y;
    box[2] = b.w;
    box[3] = b.h;
    return box;
}
}
