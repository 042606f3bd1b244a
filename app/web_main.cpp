// The game in the browser: the page starts it through this export, and
// builds its key pad from the keys the game's screens wait for.
#include <emscripten/emscripten.h>

#include <cstddef>

#include "game/keys.h"
#include "game/run.h"
#include "platform/web/web_backend.h"

// Runs the game from its start on the page's back end; clock_seconds as
// tp::web::run_on_page takes it.
extern "C" EMSCRIPTEN_KEEPALIVE int tp_run(double clock_seconds)
{
    return tp::web::run_on_page(tp::run_game, clock_seconds);
}

// The i-th key of the pad by the name a screen reader says, or null past the last.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tp_pad_key_name(int i)
{
    const auto keys = tp::game_keys();
    return i >= 0 && static_cast<std::size_t>(i) < keys.size() ? keys[i].name : nullptr;
}

// The i-th key's code number n (0 or 1), or -1 where it has none.
extern "C" EMSCRIPTEN_KEEPALIVE int tp_pad_key_code(int i, int n)
{
    if (tp_pad_key_name(i) == nullptr) return -1;
    const tp::GameKey& key = tp::game_keys()[i];
    return n == 0 ? key.first : n == 1 ? key.second : -1;
}

// The colour the i-th key paints as 0xRRGGBB in the palette the page draws
// with, or -1 for a key that paints none.
extern "C" EMSCRIPTEN_KEEPALIVE int tp_pad_key_colour(int i)
{
    if (tp_pad_key_name(i) == nullptr) return -1;
    const int colour = tp::game_keys()[i].colour;
    return colour < 0 ? -1 : static_cast<int>(tp::web::page_palette()[colour]);
}
