/*
 * Keeps typed codes in a fixed ring of CAPACITY with their arrival times: push writes at head_
 * plus count_ modulo CAPACITY, pop takes from head_, and a full queue refuses the new code while
 * the older ones stay.
 */
#include "platform/present/typeahead.h"

namespace tp::present {

bool KeyQueue::push(unsigned char code, std::int64_t arrived_ms)
{
    if (count_ == CAPACITY) return false;
    codes_[(head_ + count_) % CAPACITY] = code;
    arrived_[(head_ + count_) % CAPACITY] = arrived_ms;
    ++count_;
    return true;
}

bool KeyQueue::push_key(const unsigned char* codes, int count, std::int64_t arrived_ms)
{
    // The two codes are checked for room together before either goes in.
    if (count == 2 && codes[0] == 0) {
        // Half an arrow key would turn the next key into its scan code.
        if (count_ + 2 > CAPACITY) return false;
        push(codes[0], arrived_ms);
        push(codes[1], arrived_ms);
        return true;
    }
    bool all = true;
    // Text goes in code by code; once full, the remaining codes are dropped and false is returned,
    // while earlier ones stay.
    for (int i = 0; i < count; ++i) all = push(codes[i], arrived_ms) && all;
    return all;
}

int KeyQueue::pop()
{
    if (count_ == 0) return -1;
    const int c = codes_[head_];
    head_ = (head_ + 1) % CAPACITY;
    --count_;
    return c;
}

}  // namespace tp::present
