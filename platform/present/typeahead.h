// The keys a player types ahead of the program: a back end with a real
// keyboard (the window, the page) holds this many codes and drops the
// newest beyond it, as a PC keyboard buffer does. An extended key's two
// codes go in together or not at all.
#pragma once

#include <cstdint>

namespace tp::present {

inline constexpr int TYPE_AHEAD_CODES = 256;

// Typed-ahead key codes, oldest first, each with the time it came. Full
// means the newest is dropped.
class KeyQueue {
public:
    static constexpr int CAPACITY = TYPE_AHEAD_CODES;
    bool empty() const { return count_ == 0; }
    int size() const { return count_; }
    // arrived_ms: when the key came, on the clock the window records with.
    bool push(unsigned char code, std::int64_t arrived_ms = 0);
    // The codes of one key: the two codes of an extended key go in together
    // or not at all; the characters of a text while there is room.
    bool push_key(const unsigned char* codes, int count, std::int64_t arrived_ms = 0);
    int pop();  // -1 when empty
    std::int64_t front_arrival() const { return arrived_[head_]; }

private:
    unsigned char codes_[CAPACITY] = {};
    std::int64_t arrived_[CAPACITY] = {};
    int head_ = 0;
    int count_ = 0;
};

}  // namespace tp::present
