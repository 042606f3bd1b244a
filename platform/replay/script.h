// Key scripts: the keys a replay types, when they arrive, and the moments
// at which the screen is saved.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tp::replay {

struct ScriptKey {
    unsigned char code = 0;
    // Milliseconds between the read of the key before (or the start) and
    // this key's arrival; 0 means it was typed ahead.
    std::int64_t wait_ms = 0;
    // Shots to take once this key has arrived, in script order.
    std::vector<std::string> shots;
    long line = 0;  // where the key stands in the script, for messages
};

struct Script {
    std::vector<ScriptKey> keys;
    // Shots after the last key: taken at the next request or at the end.
    std::vector<std::string> trailing_shots;
};

// Longest shot name accepted: it becomes a file name with a suffix added.
constexpr std::size_t MAX_SHOT_NAME = 200;
// Largest @wait, about 24 days.
constexpr std::int64_t MAX_WAIT_MS = 2147483647;

// True when NAME may be used as a shot name: a safe file name component
// whose files cannot be those of another shot.
bool valid_shot_name(std::string_view name);
// True when NAME's files would be the page files of the shot before its last dot.
bool page_file_name(std::string_view name);

// Parses the whole text of a script. On a malformed script returns false,
// leaves `out` unspecified and sets `error` to a message that names the line
// and the token, e.g. "script line 3: bad token '<FOO>': unknown key name".
// Never crashes and runs in time linear in the text, whatever the input.
bool parse_script(std::string_view text, Script& out, std::string& error);

// The clock a recorded game ran on: a comment line "# clock SECONDS" among
// the comment lines before the first token. False when there is none.
bool recorded_clock(std::string_view text, long& seconds);

}  // namespace tp::replay
