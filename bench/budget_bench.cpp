// The speed budget of a game: drawing the board for every setting (under
// 0.5 ms each), scoring a row, and a whole visit replayed from the title page
// through the instructions, the settings and a won game with its flash to
// Exit (under 20 ms). Page and text-screen conversion: render_bench.cpp.
#include <benchmark/benchmark.h>

#include <string>

#include "board/board.h"
#include "game/rules.h"
#include "game/run.h"
#include "game/state.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/replay/replay.h"
#include "platform/testing/queue_backend.h"

namespace {

// A fresh machine in graphics mode on a queue back end.
struct Installed {
    tp::testing::InstalledQueue queue;
    Installed()
    {
        tp::reset_machine();
        tp::reset_state();
        tp::setgraph();
    }
};

void BM_DrawBoard(benchmark::State& state)
{
    Installed machine;
    tp::npegs = static_cast<std::int16_t>(state.range(0));
    tp::ncolors = static_cast<std::int16_t>(state.range(1));
    tp::setscale();
    for (auto _ : state) {
        tp::draw_board();
        benchmark::DoNotOptimize(tp::display().pages[1][200 * tp::SCREEN_W + 300]);
    }
}
BENCHMARK(BM_DrawBoard)
    ->ArgsProduct({{3, 4, 5, 6}, {4, 5, 6, 7, 8}})
    ->ArgNames({"positions", "colours"})
    ->Unit(benchmark::kMicrosecond);

// Scoring row 12 of a drawn board: reading the holes and filling the diamonds.
// Cases: 0 = nothing right, 1 = every colour in a wrong place, 2 = solved.
void BM_Checkrow(benchmark::State& state)
{
    Installed machine;
    const int pegs = static_cast<int>(state.range(0));
    const int score = static_cast<int>(state.range(1));
    tp::npegs = static_cast<std::int16_t>(pegs);
    tp::ncolors = 8;
    tp::setscale();
    tp::draw_board();
    tp::rownum = 12;
    for (int n = 1; n <= pegs; ++n) {
        tp::code[n] = tp::colour_table[n - 1].color;
        const int shown = score == 0 ? 5 : score == 1 ? tp::colour_table[n % pegs].color : tp::code[n];
        tp::setfillstyle(1, shown);
        tp::floodfill(tp::x[n], tp::y[12], tp::boardcolor);
    }
    for (auto _ : state) benchmark::DoNotOptimize(tp::checkrow());
}
BENCHMARK(BM_Checkrow)
    ->ArgsProduct({{3, 4, 5, 6}, {0, 1, 2}})
    ->ArgNames({"positions", "score"})
    ->Unit(benchmark::kMicrosecond);

// The code the replay's games get at its starting second, for the settings given.
std::string winning_row(const std::string& settings_keys)
{
    std::string found;
    tp::replay::Options options;
    options.keep_shots = false;
    options.on_shot = [&found](const tp::replay::Shot&) {
        for (int n = 1; n <= tp::npegs; ++n)
            for (int slot = 0; slot < 8; ++slot)
                if (tp::colour_table[slot].color == tp::code[n])
                    found += std::string(n > 1 ? " <RIGHT> " : "") + tp::colour_table[slot].key;
    };
    tp::replay::run(tp::run_game, "<ENTER> " + settings_keys + " S @shot code x", options);
    return found;
}

// Title page, both instruction pages, the settings picker for every value,
// then a game of 5 positions: eleven wrong rows and a winning twelfth, whose
// row blinks for three seconds before the key comes, and Exit.
std::string whole_visit_script()
{
    const std::string settings = "c p 5 <ENTER> c <RIGHT> <RIGHT> <ENTER> d n <ENTER> d y <ENTER> m";
    const std::string win = winning_row(settings);
    std::string script = "<ENTER> i x x " + settings + " S";
    for (int row = 1; row < 12; ++row) script += " m <RIGHT> m <RIGHT> m <RIGHT> m <RIGHT> m <ENTER>";
    return script + " " + win + " <ENTER> @wait 3000 x E";
}

void BM_ReplayedWholeVisit(benchmark::State& state)
{
    const std::string script = whole_visit_script();
    tp::replay::Options options;
    options.keep_shots = false;
    for (auto _ : state) {
        const auto result = tp::replay::run(tp::run_game, script, options);
        if (result.status != 0 || result.virtual_ms < 3000)
            state.SkipWithError("the visit did not end with a win and Exit");
        benchmark::DoNotOptimize(result.status);
    }
}
BENCHMARK(BM_ReplayedWholeVisit)->Unit(benchmark::kMillisecond);

}  // namespace
