// The real keyboard as the game reads it: SDL events in, getch codes out.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_keys.h"

namespace {

using tp::sdl::key_action;
using tp::sdl::KeyAction;

SDL_Event key(SDL_Scancode sc, SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event text(const char* utf8)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

std::vector<int> codes(const KeyAction& a) { return {a.codes, a.codes + a.count}; }

struct Case {
    const char* what;
    SDL_Event event;
    std::vector<int> expected;
};

TEST(SdlKeys, EventsGiveThePcCodes)
{
    const Case cases[] = {
        // Printable characters come only from text, so the layout decides.
        {"letter", text("k"), {'k'}},
        {"space", text(" "), {32}},
        {"several committed at once", text("kb"), {'k', 'b'}},
        {"accented letter in code page 437", text("\xC3\xA9"), {130}},
        {"character code page 437 lacks", text("\xE2\x82\xAC"), {}},
        {"letter key down gives no code of its own", key(SDL_SCANCODE_K, SDLK_k), {}},

        {"Enter", key(SDL_SCANCODE_RETURN, SDLK_RETURN), {13}},
        {"keypad Enter", key(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), {13}},
        {"Esc", key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), {27}},
        {"Backspace", key(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), {8}},
        {"Tab", key(SDL_SCANCODE_TAB, SDLK_TAB), {9}},

        {"Left", key(SDL_SCANCODE_LEFT, SDLK_LEFT), {0, 75}},
        {"Right", key(SDL_SCANCODE_RIGHT, SDLK_RIGHT), {0, 77}},
        {"Up", key(SDL_SCANCODE_UP, SDLK_UP), {0, 72}},
        {"Down", key(SDL_SCANCODE_DOWN, SDLK_DOWN), {0, 80}},
        {"Home", key(SDL_SCANCODE_HOME, SDLK_HOME), {0, 71}},
        {"End", key(SDL_SCANCODE_END, SDLK_END), {0, 79}},
        {"PgUp", key(SDL_SCANCODE_PAGEUP, SDLK_PAGEUP), {0, 73}},
        {"PgDn", key(SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN), {0, 81}},
        {"Ins", key(SDL_SCANCODE_INSERT, SDLK_INSERT), {0, 82}},
        {"Del", key(SDL_SCANCODE_DELETE, SDLK_DELETE), {0, 83}},
        {"F1", key(SDL_SCANCODE_F1, SDLK_F1), {0, 59}},
        {"F4 without Alt", key(SDL_SCANCODE_F4, SDLK_F4), {0, 62}},
        {"F10", key(SDL_SCANCODE_F10, SDLK_F10), {0, 68}},
        {"F11 is not a PC key", key(SDL_SCANCODE_F11, SDLK_F11), {}},
        {"held arrow repeats", key(SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, 1), {0, 75}},
        {"shifted arrow", key(SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_LSHIFT), {0, 77}},

        // NumLock off: the keypad is a second set of cursor keys.
        {"keypad 4 as Left", key(SDL_SCANCODE_KP_4, SDLK_KP_4), {0, 75}},
        {"keypad 9 as PgUp", key(SDL_SCANCODE_KP_9, SDLK_KP_9), {0, 73}},
        {"keypad 0 as Ins", key(SDL_SCANCODE_KP_0, SDLK_KP_0), {0, 82}},
        {"keypad point as Del", key(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD), {0, 83}},
        {"keypad 5 means nothing", key(SDL_SCANCODE_KP_5, SDLK_KP_5), {}},
        // NumLock on: the digit arrives as text instead.
        {"keypad 4 with NumLock", key(SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_NUM), {}},

        {"Ctrl+A", key(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL), {1}},
        {"Ctrl+Z", key(SDL_SCANCODE_Z, SDLK_z, KMOD_RCTRL), {26}},
        {"Ctrl follows the layout's letter", key(SDL_SCANCODE_Q, SDLK_a, KMOD_LCTRL), {1}},
        {"Ctrl+Alt is AltGr: its character comes as text", key(SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL | KMOD_LALT), {}},
        {"Ctrl+digit", key(SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL), {}},

        {"key release",
         [] {
             SDL_Event e = key(SDL_SCANCODE_RETURN, SDLK_RETURN);
             e.type = SDL_KEYUP;
             return e;
         }(),
         {}},
    };
    for (const Case& c : cases) {
        const KeyAction a = key_action(c.event);
        EXPECT_EQ(codes(a), c.expected) << c.what;
        EXPECT_FALSE(a.toggle_fullscreen) << c.what;
        EXPECT_FALSE(a.quit) << c.what;
    }
}

TEST(SdlKeys, WindowCommandsAreNoKeysForTheGame)
{
    const KeyAction full = key_action(key(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT));
    EXPECT_TRUE(full.toggle_fullscreen);
    EXPECT_EQ(full.count, 0);

    const KeyAction held = key_action(key(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_RALT, 1));
    EXPECT_FALSE(held.toggle_fullscreen) << "a held Alt+Enter must not flip the window back and forth";
    EXPECT_EQ(held.count, 0);

    const KeyAction close = key_action(key(SDL_SCANCODE_F4, SDLK_F4, KMOD_LALT));
    EXPECT_TRUE(close.quit);
    EXPECT_EQ(close.count, 0);
}

TEST(SdlKeys, TextWithLeftAltHeldIsNoCharacter)
{
    EXPECT_EQ(codes(key_action(text("e"), KMOD_LALT)), std::vector<int>{});
    // Right Alt is AltGr on many layouts: its characters are real.
    EXPECT_EQ(codes(key_action(text("@"), KMOD_RALT)), std::vector<int>{'@'});
    EXPECT_EQ(codes(key_action(text("E"), KMOD_LSHIFT | KMOD_NUM)), std::vector<int>{'E'});
}

TEST(SdlKeys, MalformedTextIsSkippedNotTrusted)
{
    // A lone continuation byte, a truncated sequence, then a good letter.
    EXPECT_EQ(codes(key_action(text("\x80\xC3"))), std::vector<int>{});
    EXPECT_EQ(codes(key_action(text("\xE2\x82y"))), std::vector<int>{'y'});
    // Text filling the whole field without a terminator stays inside it.
    SDL_Event full{};
    full.type = SDL_TEXTINPUT;
    std::memset(full.text.text, 'a', sizeof full.text.text);
    EXPECT_EQ(key_action(full).count, static_cast<int>(sizeof full.text.text));
}

TEST(SdlKeys, QueueKeepsOrderAndDropsWhenFull)
{
    tp::sdl::KeyQueue q;
    EXPECT_EQ(q.pop(), -1);
    for (int i = 0; i < tp::sdl::KeyQueue::CAPACITY; ++i) ASSERT_TRUE(q.push(static_cast<unsigned char>(i)));
    EXPECT_FALSE(q.push(7)) << "typed beyond a full buffer is lost, not wrapped over older keys";
    EXPECT_EQ(q.pop(), 0);
    EXPECT_TRUE(q.push(200));
    for (int i = 1; i < tp::sdl::KeyQueue::CAPACITY; ++i) ASSERT_EQ(q.pop(), i);
    EXPECT_EQ(q.pop(), 200);
    EXPECT_TRUE(q.empty());
}

TEST(SdlKeys, QueueNeverSplitsAnExtendedKey)
{
    // A PC buffer holds a key whole: with room for one code left, an arrow
    // (0 and its scan code) is lost whole, or the next key would be read as
    // its scan code.
    tp::sdl::KeyQueue q;
    for (int i = 1; i < tp::sdl::KeyQueue::CAPACITY; ++i) ASSERT_TRUE(q.push_key(tp::sdl::KeyAction{{'x'}, 1}));
    EXPECT_FALSE(q.push_key(tp::sdl::KeyAction{{0, 77}, 2}));
    EXPECT_EQ(q.size(), tp::sdl::KeyQueue::CAPACITY - 1);
    EXPECT_TRUE(q.push_key(tp::sdl::KeyAction{{'e'}, 1}));
    for (int i = 1; i < tp::sdl::KeyQueue::CAPACITY; ++i) ASSERT_EQ(q.pop(), 'x');
    EXPECT_EQ(q.pop(), 'e');
    // Text that commits several characters at once is several keys: as many as fit go in.
    for (int i = 2; i < tp::sdl::KeyQueue::CAPACITY; ++i) ASSERT_TRUE(q.push_key(tp::sdl::KeyAction{{'x'}, 1}));
    EXPECT_FALSE(q.push_key(tp::sdl::KeyAction{{'a', 'b', 'c'}, 3}));
    EXPECT_EQ(q.size(), tp::sdl::KeyQueue::CAPACITY);
}

}  // namespace
