// The back end of tests and benchmarks that call the program's parts in
// process rather than through a key script: keys come from a queue, the clock
// moves only by the program's own sleeps, detection finds the adapter asked
// for, and bells and exits are counted. Installed for as long as it lives,
// alone or with the graphics layer started.
#pragma once

#include <cstddef>
#include <deque>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/script/format.h"

namespace tp::testing {

class QueueBackend : public Backend {
public:
    std::deque<int> keys;
    int adapter = VGA;
    long seconds = 1000000000;
    unsigned long slept_ms = 0;
    int bells = 0;
    std::vector<int> exits;

    int detect_adapter() override { return adapter; }
    // An empty queue ends the program with status 3, as a script that runs
    // out of keys does: a wait nobody planned for fails instead of hanging.
    int read_key() override
    {
        if (keys.empty()) throw ProgramEnd{3};
        const int k = keys.front();
        keys.pop_front();
        return k;
    }
    bool key_waiting() override { return !keys.empty(); }
    void sleep_ms(unsigned ms) override { slept_ms += ms; }
    long now_seconds() override { return seconds + static_cast<long>(slept_ms / 1000); }
    void bell() override { ++bells; }
    void program_exit(int status) override { exits.push_back(status); }

    // Queues keys written as in a key script: a character one code each,
    // names such as <LEFT> as the keyboard sends them; blanks separate.
    void type(std::string_view script)
    {
        std::size_t i = 0;
        while (i < script.size()) {
            const std::size_t end = script[i] == '<' ? script.find('>', i) : std::string_view::npos;
            if (end != std::string_view::npos) {
                if (const tp::script::KeyName* k = tp::script::find_key_name(script.substr(i, end - i + 1))) {
                    keys.push_back(k->first);
                    if (k->second >= 0) keys.push_back(k->second);
                }
                i = end + 1;
            } else if (script[i] == ' ') {
                ++i;
            } else {
                keys.push_back(static_cast<unsigned char>(script[i++]));
            }
        }
    }
};

// A queue back end installed for as long as it lives: no test leaves a back
// end installed that no longer exists, however the test ends.
struct InstalledQueue : QueueBackend {
    BackendInstalled installed{*this};

    explicit InstalledQueue(int found_adapter = VGA) { adapter = found_adapter; }
};

// The graphics layer started on VGA as the game starts it: both pages blank,
// page 0 active and on view, every setting at its default.
struct GraphicsStarted : InstalledQueue {
    GraphicsStarted()
    {
        reset_graphics();
        int driver = DETECT, mode = 0;
        initgraph(&driver, &mode, "");
        setgraphmode(MODE_640X350);
    }
};

}  // namespace tp::testing
