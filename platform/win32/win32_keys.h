// What a Windows key message means to the program: the codes a PC keyboard
// would have put in its buffer, or one of the window's own commands. Keys
// without a character are looked up by the names key scripts give them, so
// the codes are those of the replay, the Linux window and the page.
#pragma once

#include "platform/cp437.h"

namespace tp::win32 {

struct KeyAction {
    unsigned char codes[2];
    int count = 0;
    bool toggle_fullscreen = false;
    bool cycle_palette = false;  // F12: no key of the PC's keyboard the game reads
    bool to_system = false;  // the system's own key (Alt+F4 closes the window)
};

// The modifiers held when a key went down.
struct Held {
    bool alt = false;
    bool ctrl = false;
};

// A key went down (WM_KEYDOWN or WM_SYSKEYDOWN) with virtual-key code vk;
// repeat: the key was already down. Characters come from key_char instead.
// Pure, so the mapping is checked without a window.
KeyAction key_down(unsigned vk, bool repeat, Held held);

// A character typed (WM_CHAR, one UTF-16 unit at a time): its key code, or
// -1 for none. high_surrogate holds the first half of a pair between calls.
// left_alt: Left Alt with a key is no character on a PC. at: the key that
// typed it, for a character code page 437 lacks (typed_key_code).
int key_char(unsigned unit, char16_t& high_surrogate, bool left_alt, const KeyPlace& at);

}  // namespace tp::win32
