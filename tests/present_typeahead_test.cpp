// The keys typed ahead of the program, as a PC keyboard buffer holds them.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "platform/present/typeahead.h"

namespace {

using tp::present::KeyQueue;

bool push_key(KeyQueue& q, std::initializer_list<unsigned char> codes)
{
    const std::vector<unsigned char> v(codes);
    return q.push_key(v.data(), static_cast<int>(v.size()));
}

TEST(TypeAhead, QueueKeepsOrderAndDropsWhenFull)
{
    KeyQueue q;
    EXPECT_EQ(q.pop(), -1);
    for (int i = 0; i < KeyQueue::CAPACITY; ++i) ASSERT_TRUE(q.push(static_cast<unsigned char>(i)));
    EXPECT_FALSE(q.push(7)) << "typed beyond a full buffer is lost, not wrapped over older keys";
    EXPECT_EQ(q.pop(), 0);
    EXPECT_TRUE(q.push(200));
    for (int i = 1; i < KeyQueue::CAPACITY; ++i) ASSERT_EQ(q.pop(), i);
    EXPECT_EQ(q.pop(), 200);
    EXPECT_TRUE(q.empty());
}

TEST(TypeAhead, QueueNeverSplitsAnExtendedKey)
{
    // A PC buffer holds a key whole: with room for one code left, an arrow
    // (0 and its scan code) is lost whole, or the next key would be read as
    // its scan code.
    KeyQueue q;
    for (int i = 1; i < KeyQueue::CAPACITY; ++i) ASSERT_TRUE(push_key(q, {'x'}));
    EXPECT_FALSE(push_key(q, {0, 77}));
    EXPECT_EQ(q.size(), KeyQueue::CAPACITY - 1);
    EXPECT_TRUE(push_key(q, {'e'}));
    for (int i = 1; i < KeyQueue::CAPACITY; ++i) ASSERT_EQ(q.pop(), 'x');
    EXPECT_EQ(q.pop(), 'e');
    // Text that commits several characters at once is several keys: as many as fit go in.
    for (int i = 2; i < KeyQueue::CAPACITY; ++i) ASSERT_TRUE(push_key(q, {'x'}));
    EXPECT_FALSE(push_key(q, {'a', 'b', 'c'}));
    EXPECT_EQ(q.size(), KeyQueue::CAPACITY);
}

}  // namespace
