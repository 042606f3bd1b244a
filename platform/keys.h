// The key codes a PC keyboard puts in its buffer, and the names key scripts
// give them. A key without a character arrives as two codes: KEY_EXTENDED,
// then its scan code.
#pragma once

#include <string_view>

namespace tp {

constexpr int KEY_EXTENDED = 0;
constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_TAB = 9;
constexpr int KEY_ENTER = 13;
constexpr int KEY_ESC = 27;
constexpr int KEY_SPACE = 32;

// Scan codes, the second code of an extended key.
constexpr int SCAN_F1 = 59;
constexpr int SCAN_F2 = 60;
constexpr int SCAN_F3 = 61;
constexpr int SCAN_F4 = 62;
constexpr int SCAN_F5 = 63;
constexpr int SCAN_F6 = 64;
constexpr int SCAN_F7 = 65;
constexpr int SCAN_F8 = 66;
constexpr int SCAN_F9 = 67;
constexpr int SCAN_F10 = 68;
constexpr int SCAN_HOME = 71;
constexpr int SCAN_UP = 72;
constexpr int SCAN_PGUP = 73;
constexpr int SCAN_LEFT = 75;
constexpr int SCAN_RIGHT = 77;
constexpr int SCAN_END = 79;
constexpr int SCAN_DOWN = 80;
constexpr int SCAN_PGDN = 81;
constexpr int SCAN_INS = 82;
constexpr int SCAN_DEL = 83;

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

// A script recorded by the window carries, in a comment line of this form
// before its first key, the clock its game ran on: "# clock 1766000000".
inline constexpr std::string_view RECORDED_CLOCK_COMMENT = "# clock ";

}  // namespace tp
