// The program as the page runs it: the game on the web back end, and what
// the page asks of the machine besides.
#include <emscripten/emscripten.h>

#include <optional>
#include <vector>

#include "game/game.h"
#include "platform/machine.h"
#include "platform/render.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_imports.h"

extern "C" {

// Runs the game from the start; ends through tp_js_ended.
EMSCRIPTEN_KEEPALIVE int tp_run(double clock_seconds)
{
    static std::optional<tp::web::WebBackend> page;
    page.emplace(clock_seconds);
    tp::set_backend(&*page);
    return tp::run_game();
}

// The machine at power-on, shown once: what a page that runs no game draws.
EMSCRIPTEN_KEEPALIVE void tp_show_power_on()
{
    static std::vector<std::uint32_t> rgba;
    tp::reset_machine();
    tp::web::render_rgba(rgba);
    tp_js_present(rgba.data());
}

// What is on view as colour numbers, for tests: 640x350 bytes.
EMSCRIPTEN_KEEPALIVE const unsigned char* tp_colour_numbers()
{
    static unsigned char numbers[tp::SCREEN_W * tp::SCREEN_H];
    tp::web::render_colour_numbers(numbers);
    return numbers;
}

// The code page 437 byte of a character the keyboard typed, or -1.
EMSCRIPTEN_KEEPALIVE int tp_cp437(int code_point)
{
    if (code_point >= 32 && code_point < 127) return code_point;
    for (int b = 128; b < 256; ++b)
        if (tp::cp437_to_unicode(static_cast<unsigned char>(b)) == static_cast<char32_t>(code_point)) return b;
    return -1;
}
}
