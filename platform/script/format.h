// Key scripts, the text a replay types and a recording writes: the names of
// keys, the limits a script keeps to, and how one key is written so that the
// reader reads back the same codes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/keys.h"

namespace tp::script {

// Largest @wait, about 24 days.
constexpr std::int64_t MAX_WAIT_MS = 2147483647;
// Largest clock in seconds, either side of the epoch: well inside the range
// where milliseconds still fit.
constexpr std::int64_t MAX_CLOCK_SECONDS = 9000000000000;

// A key as scripts name it: one code, or the two of an extended key.
struct KeyName {
    std::string_view name;
    int first;
    int second;  // -1: a one-code key
};

inline constexpr KeyName key_names[] = {
    {"<ENTER>", KEY_ENTER, -1},
    {"<ESC>", KEY_ESC, -1},
    {"<SPACE>", KEY_SPACE, -1},
    {"<TAB>", KEY_TAB, -1},
    {"<BKSP>", KEY_BACKSPACE, -1},
    {"<LEFT>", KEY_EXTENDED, SCAN_LEFT},
    {"<RIGHT>", KEY_EXTENDED, SCAN_RIGHT},
    {"<UP>", KEY_EXTENDED, SCAN_UP},
    {"<DOWN>", KEY_EXTENDED, SCAN_DOWN},
    {"<HOME>", KEY_EXTENDED, SCAN_HOME},
    {"<END>", KEY_EXTENDED, SCAN_END},
    {"<PGUP>", KEY_EXTENDED, SCAN_PGUP},
    {"<PGDN>", KEY_EXTENDED, SCAN_PGDN},
    {"<INS>", KEY_EXTENDED, SCAN_INS},
    {"<DEL>", KEY_EXTENDED, SCAN_DEL},
    {"<F1>", KEY_EXTENDED, SCAN_F1},
    {"<F2>", KEY_EXTENDED, SCAN_F2},
    {"<F3>", KEY_EXTENDED, SCAN_F3},
    {"<F4>", KEY_EXTENDED, SCAN_F4},
    {"<F5>", KEY_EXTENDED, SCAN_F5},
    {"<F6>", KEY_EXTENDED, SCAN_F6},
    {"<F7>", KEY_EXTENDED, SCAN_F7},
    {"<F8>", KEY_EXTENDED, SCAN_F8},
    {"<F9>", KEY_EXTENDED, SCAN_F9},
    {"<F10>", KEY_EXTENDED, SCAN_F10},
};

// The key a script name such as "<ENTER>" stands for, or nullptr.
constexpr const KeyName* find_key_name(std::string_view name)
{
    for (const KeyName& k : key_names)
        if (k.name == name) return &k;
    return nullptr;
}

// The named extended key with this scan code, or nullptr.
constexpr const KeyName* find_extended_key(int scan)
{
    for (const KeyName& k : key_names)
        if (k.first == KEY_EXTENDED && k.second == scan) return &k;
    return nullptr;
}

// The token that types CODE (0 to 255) alone: its name, the character
// itself where a word may hold it, else <#CODE>.
std::string key_token(int code);

// One line of a script: "@wait MS " when the key came after a wait, then the
// key's token (from key_token or a KeyName).
std::string key_line(std::int64_t wait_ms, std::string_view token);

// The comment line, "# clock SECONDS", by which a recorded script names the
// clock its game ran on; ScriptReader::clock reads it back.
std::string clock_line(long seconds);

}  // namespace tp::script
