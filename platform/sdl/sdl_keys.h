// What one SDL event means to the program: the bytes a PC keyboard would
// have put in its buffer, or one of the window's own commands; and that
// buffer, where the bytes wait for the program to read them.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/present/typeahead.h"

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

// The window's typed-ahead keys, taking a key action's codes whole.
class KeyQueue : public present::KeyQueue {
public:
    using present::KeyQueue::push_key;
    bool push_key(const KeyAction& action, std::int64_t arrived_ms = 0)
    {
        return push_key(action.codes, action.count, arrived_ms);
    }
};

}  // namespace tp::sdl
