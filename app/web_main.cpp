// The game in the browser: the page starts it through this export.
#include <emscripten/emscripten.h>

#include "game/run.h"
#include "platform/web/web_backend.h"

// Runs the game from its start on the page's back end; clock_seconds as
// tp::web::run_on_page takes it.
extern "C" EMSCRIPTEN_KEEPALIVE int tp_run(double clock_seconds)
{
    return tp::web::run_on_page(tp::run_game, clock_seconds);
}
