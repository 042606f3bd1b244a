// A back end that never waits: Enter is always at hand, the clock stands
// still, detection finds the adapter asked for. For tests and benchmarks that
// call the game's parts directly rather than through a key script.
#pragma once

#include "platform/backend.h"

namespace tp::testing {

class StillBackend : public Backend {
public:
    int adapter = 9;
    long seconds = 1000000000;

    StillBackend() = default;
    explicit StillBackend(int found) : adapter(found) {}

    int detect_adapter() override { return adapter; }
    int read_key() override { return 13; }
    bool key_waiting() override { return true; }
    void sleep_ms(unsigned) override {}
    long now_seconds() override { return seconds; }
    void program_exit(int) override {}
};

}  // namespace tp::testing
