// What one SDL event means to the program: the bytes a PC keyboard would
// have put in its buffer, or one of the window's own commands.
#pragma once

#include <SDL.h>

namespace tp::sdl {

struct KeyAction {
    // Text input can commit several characters in one event (an input
    // method), so there is room for all of them.
    unsigned char codes[SDL_TEXTINPUTEVENT_TEXT_SIZE];
    int count = 0;
    bool toggle_fullscreen = false;
    bool cycle_palette = false;  // F12: no key of the PC's keyboard the game reads
    bool quit = false;
};

// Reads the window's events in the order they came. A text event carries
// no modifiers and no key of its own: it is read with the key press that
// typed it, the last one before it, whatever is held by the time it is
// handled; a character code page 437 lacks gives what a US keyboard types
// at that key. Depends on
// the events alone, so the mapping is checked without a window.
class KeyReader {
public:
    KeyAction read(const SDL_Event& event);

private:
    // The last key press that can type text; none once its text was read.
    bool pressed_ = false;
    SDL_Keysym press_{};
};

}  // namespace tp::sdl
