// Coverage-guided fuzzing of key scripts: any bytes are either refused with
// status 2 and a message that names the line, or run as a whole program to
// its end (Exit, or the script running out). Never a crash or a hang.
//
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -DTINT_FUZZ=ON -DTINT_WINDOW=OFF \
//       -DTINT_BENCH=OFF -DTINT_TESTS=OFF -DTINT_SANITIZE=ON
//   cmake --build build-fuzz --target script-fuzz
//   mkdir -p build-fuzz/corpus   # new inputs go there; fuzz/corpus only seeds
//   build-fuzz/script-fuzz -max_total_time=600 -timeout=30 -dict=fuzz/script.dict build-fuzz/corpus fuzz/corpus
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/game.h"
#include "platform/replay/replay.h"
#include "platform/replay/script.h"

namespace {

[[noreturn]] void broken(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "script-fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    tp::replay::Script script;
    std::string error;
    const bool parsed = tp::replay::parse_script(text, script, error);
    if (!parsed && error.rfind("script line ", 0) != 0) broken("a refusal without a line", error);
    if (parsed && !error.empty()) broken("a message for a good script", error);

    tp::replay::Options options;
    options.keep_shots = false;
    const tp::replay::Result result = tp::replay::run(tp::run_game, text, options);
    if (parsed) {
        // A good script runs the program to Exit or to the end of its keys.
        if (result.status != 0 && result.status != 3)
            broken("a good script ended with another status", std::to_string(result.status) + " " + result.error);
    } else if (result.status != 2 || result.error != error) {
        broken("a bad script was not refused with its message", std::to_string(result.status) + " " + result.error);
    }
    return 0;
}
