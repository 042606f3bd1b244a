// How long the widest board takes to draw, and a whole game replayed from
// the title page through twelve unsolved rows to Exit.
#include <benchmark/benchmark.h>

#include <string>

#include "board/board.h"
#include "game/run.h"
#include "game/state.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/replay/replay.h"
#include "platform/testing/queue_backend.h"

namespace {

void BM_DrawBoard6Positions8Colours(benchmark::State& state)
{
    tp::testing::InstalledQueue machine;
    tp::reset_machine();
    tp::reset_state();
    tp::setgraph();
    tp::npegs = 6;
    tp::ncolors = 8;
    tp::setscale();
    for (auto _ : state) {
        tp::draw_board();
        benchmark::DoNotOptimize(tp::display().pages[1][200 * tp::SCREEN_W + 300]);
    }
}
BENCHMARK(BM_DrawBoard6Positions8Colours)->Unit(benchmark::kMillisecond);

// Twelve rows that cannot solve the code chosen at the replay's clock second.
std::string lost_game_script()
{
    tp::replay::run(tp::run_game, "<ENTER> S <ESC> Y E");
    std::string row;
    for (int n = 1; n <= 4; ++n) {
        int slot = 0;
        while (tp::colour_table[slot].color != tp::code[n]) ++slot;
        // Position 1 takes a colour other than the code's, the rest agree.
        if (n == 1) slot = (slot + 1) % 6;
        if (n > 1) row += " <RIGHT> ";
        row += tp::colour_table[slot].key;
    }
    std::string script = "<ENTER> S";
    for (int r = 0; r < 12; ++r) script += " " + row + " <ENTER>";
    return script + " x E";
}

void BM_ReplayedLostGame(benchmark::State& state)
{
    const std::string script = lost_game_script();
    for (auto _ : state) {
        const auto result = tp::replay::run(tp::run_game, script);
        if (result.status != 0) state.SkipWithError("the game did not end with Exit");
        benchmark::DoNotOptimize(result.status);
    }
}
BENCHMARK(BM_ReplayedLostGame)->Unit(benchmark::kMillisecond);

}  // namespace
