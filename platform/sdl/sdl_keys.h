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
    bool quit = false;
};

// Pure: depends on the event and the modifiers held when it came (text
// events carry none of their own), so the mapping is checked without a window.
KeyAction key_action(const SDL_Event& event, Uint16 held = KMOD_NONE);

}  // namespace tp::sdl
