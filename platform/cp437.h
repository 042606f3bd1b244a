// Code page 437, the PC's character set: how a cell's character reads as
// Unicode, and which key code a character typed as text gives.
#pragma once

#include <string>

namespace tp {

// Unicode code point of a code page 437 character, for text shots.
char32_t cp437_to_unicode(unsigned char c);
// A cell's character as a person reads it, in UTF-8; NUL reads as a blank.
void append_cell_utf8(std::string& out, unsigned char c);
// A character typed as text, as the key code it gives; -1 for control
// characters (those come from key events) and for characters with no code.
int typed_key_code(char32_t c);

// Where on the keyboard a character was typed, by the numbers a window
// system gives a key: its USB usage (SDL's scan codes are these) or its PC
// scan code (Windows' key messages carry it); -1 when not known. A window
// leaves both unknown for AltGr's characters, the layout's own, which no US
// key stands for.
struct KeyPlace {
    int usb = -1;
    int pc_scan = -1;
    bool shift = false;
    bool caps_lock = false;
};

// A character typed at a key, as the key code it gives: its own when code
// page 437 has one (a German ä, a French é), otherwise what a US keyboard
// types at that place (the S key's Cyrillic letter gives s, Shift+S S), so
// that any layout can play; -1 when neither gives one.
int typed_key_code(char32_t c, const KeyPlace& at);

// The places a US keyboard types a character at, for the page, which knows
// a key by its KeyboardEvent.code name: place i's name (nullptr past the
// last) and its USB usage.
const char* us_key_name(int i);
int us_key_usb(int i);

}  // namespace tp
