// Key scripts, the text a replay types and a recording writes: the limits a
// script keeps to, and how one key is written so that the reader reads back
// the same codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tp::script {

// Largest @wait, about 24 days.
constexpr std::int64_t MAX_WAIT_MS = 2147483647;
// Longest shot name accepted: it becomes a file name with a suffix added.
constexpr std::size_t MAX_SHOT_NAME = 200;
// Largest clock in seconds, either side of the epoch: well inside the range
// where milliseconds still fit.
constexpr std::int64_t MAX_CLOCK_SECONDS = 9000000000000;

// The token that types CODE (0 to 255) alone: its name, the character
// itself where a word may hold it, else <#CODE>.
std::string key_token(int code);

// One line of a script: "@wait MS " when the key came after a wait, then the
// key's token (from key_token or a KeyName).
std::string key_line(std::int64_t wait_ms, std::string_view token);

}  // namespace tp::script
