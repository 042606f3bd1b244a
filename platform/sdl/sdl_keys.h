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

// Typed-ahead key codes, oldest first. Full means the newest is dropped,
// as a PC keyboard buffer does.
class KeyQueue {
public:
    static constexpr int CAPACITY = present::TYPE_AHEAD_CODES;
    bool empty() const { return count_ == 0; }
    int size() const { return count_; }
    // arrived_ms: when the key came, on the clock the window records with.
    bool push(unsigned char code, std::int64_t arrived_ms = 0);
    // The codes of one key action: the two codes of an extended key go in
    // together or not at all; the characters of a text while there is room.
    bool push_key(const KeyAction& action, std::int64_t arrived_ms = 0);
    int pop();  // -1 when empty
    std::int64_t front_arrival() const { return arrived_[head_]; }

private:
    unsigned char codes_[CAPACITY] = {};
    std::int64_t arrived_[CAPACITY] = {};
    int head_ = 0;
    int count_ = 0;
};

}  // namespace tp::sdl
