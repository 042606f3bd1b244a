// What a shot adds to a replay: the same script run with its shot files
// written and with none, in the same iteration, so that the difference is
// the shots' alone. Targets: a text shot under 3 ms, a graphics shot under
// 6 ms (its three pages and its picture). The files go to a fresh folder in
// /dev/shm where there is one, so the disk is not what is measured.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <span>
#include <string>

#include "game/run.h"
#include "platform/replay/replay.h"

namespace {

namespace fs = std::filesystem;

// A shot before every key, all of one mode; the program ends with the exit shot.
struct ShotScript {
    std::string text;
    int shots = 1;
};

ShotScript shot_script(bool graphics, int rounds)
{
    // Text: the menu and both instruction pages. Graphics: a row of the board
    // filled in and the cursor walked back over it.
    const char* const keys_text[] = {"i", "x", "x"};
    const char* const keys_board[] = {"k",       "<RIGHT>", "b",      "<RIGHT>", "g",
                                      "<RIGHT>", "y",       "<LEFT>", "<LEFT>",  "<LEFT>"};
    ShotScript s;
    s.text = graphics ? "<ENTER> S" : "<ENTER>";
    using Keys = std::span<const char* const>;
    const Keys keys = graphics ? Keys(keys_board) : Keys(keys_text);
    for (int round = 0; round < rounds; ++round)
        for (const char* key : keys) s.text += " @shot s" + std::to_string(s.shots++) + " " + key;
    s.text += graphics ? " <ESC> y E" : " E";
    return s;
}

// A fresh folder for the shots, removed at the end.
struct ShotsFolder {
    fs::path path;
    ShotsFolder()
    {
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "tint-shot-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~ShotsFolder()
    {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

double run_ms(const std::string& script, const tp::replay::Options& options, benchmark::State& state)
{
    const auto start = std::chrono::steady_clock::now();
    const auto result = tp::replay::run(tp::run_game, script, options);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    if (result.status != 0)
        state.SkipWithError(
            ("the script ended with status " + std::to_string(result.status) + " " + result.error).c_str());
    return took.count();
}

void shot_cost(benchmark::State& state, bool graphics)
{
    const ShotScript script = shot_script(graphics, static_cast<int>(state.range(0)));
    ShotsFolder folder;
    if (folder.path.empty()) {
        state.SkipWithError("no folder for the shots");
        return;
    }
    tp::replay::Options without;
    without.keep_shots = false;
    tp::replay::Options with = without;
    with.shots_dir = folder.path.string();
    double baseline = 0, shots = 0;
    for (auto _ : state) {
        const double base_ms = run_ms(script.text, without, state);
        const double shots_ms = run_ms(script.text, with, state);
        baseline += base_ms;
        shots += shots_ms;
        state.SetIterationTime(shots_ms / 1000);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["shots"] = script.shots;
    state.counters["baseline_ms"] = baseline / n;
    state.counters["per_shot_ms"] = (shots - baseline) / n / script.shots;
    state.counters["x_baseline"] = baseline > 0 ? shots / baseline : 0;
}

void BM_TextShots(benchmark::State& state) { shot_cost(state, false); }
void BM_GraphicsShots(benchmark::State& state) { shot_cost(state, true); }
BENCHMARK(BM_TextShots)->Arg(40)->ArgName("rounds")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphicsShots)->Arg(12)->ArgName("rounds")->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
