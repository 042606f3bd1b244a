// One soak run: a generated script through the replay driver, every shot
// checked against the invariants with the game state read at that moment.
#pragma once

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "game/run.h"
#include "game/state.h"
#include "platform/replay/replay.h"
#include "tests/soak/generator.h"
#include "tests/soak/invariants.h"

namespace soak {

inline GameState read_game_state()
{
    GameState gs;
    gs.npegs = tp::npegs;
    gs.ncolors = tp::ncolors;
    gs.repeats = tp::duplicate_colors == tp::TRUE;
    for (int n = 0; n <= 6; ++n) gs.code[n] = tp::code[n];
    gs.rownum = tp::rownum;
    return gs;
}

struct RunReport {
    std::uint64_t seed = 0;
    int status = -1;
    std::string error;
    double virtual_ms = 0;
    double real_ms = 0;
    GeneratedScript script;
    std::vector<std::string> violations;
    Coverage coverage;
};

// The clock varies with the seed, so the games get different codes.
inline long clock_for(std::uint64_t seed) { return 1000000000 + static_cast<long>(seed % 100000) * 7; }

// The clock only moves by the script's waits, and a flash overruns a wait by
// less than one 500 ms phase; a flash needs an Enter.
inline double virtual_bound_ms(const GeneratedScript& s)
{
    return static_cast<double>(s.wait_ms) + 499.0 * static_cast<double>(s.enters);
}

// `keep_script`: a file that holds the script while it runs, so a run that
// crashes leaves its reproduction behind.
inline RunReport run_seed(std::uint64_t seed, std::size_t max_codes, const GeneratorTuning& tuning = {},
                          const std::string& keep_script = {})
{
    RunReport report;
    report.seed = seed;
    report.script = Generator(seed, tuning).generate(max_codes);
    if (!keep_script.empty()) {
        std::ofstream out(keep_script);
        out << "# soak seed " << seed << ", --clock " << clock_for(seed) << "\n" << report.script.text;
    }

    Checker checker;
    tp::replay::Options options;
    options.keep_shots = false;
    options.clock = clock_for(seed);
    options.on_shot = [&checker](const tp::replay::Shot& shot) { checker.check(shot, read_game_state()); };

    const auto start = std::chrono::steady_clock::now();
    const tp::replay::Result result = tp::replay::run(tp::run_game, report.script.text, options);
    report.real_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    report.status = result.status;
    report.error = result.error;
    report.virtual_ms = result.virtual_ms;
    checker.finish(result.status == 0);
    report.violations = checker.violations();
    report.coverage = checker.coverage();

    if (result.status != 0 && result.status != 3)
        report.violations.push_back("status " + std::to_string(result.status) + " " + result.error);
    if (result.virtual_ms > virtual_bound_ms(report.script) || result.virtual_ms < 0)
        report.violations.push_back("the virtual clock ran " + std::to_string(result.virtual_ms) +
                                    " ms, more than the waits allow");
    return report;
}

}  // namespace soak
