// The real keyboard as the game reads it: SDL events in, getch codes out.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl/sdl_keys.h"

namespace {

using tp::sdl::KeyAction;
using tp::sdl::KeyReader;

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

// A key that has no character: its key code is the one made from its scancode.
SDL_Event press(SDL_Scancode sc, Uint16 mod = KMOD_NONE, Uint8 repeat = 0)
{
    return key(sc, SDL_SCANCODE_TO_KEYCODE(sc), mod, repeat);
}

std::vector<int> codes(const KeyAction& a) { return {a.codes, a.codes + a.count}; }

// Events in the order the window gets them, and the codes they give.
struct Sequence {
    const char* what;
    std::vector<SDL_Event> events;
    std::vector<int> expected;
};

// One event read on its own, as the first the window gets.
KeyAction key_action(const SDL_Event& event) { return KeyReader().read(event); }

// The codes a sequence of events gives, in the order they came.
std::vector<int> codes_of(const std::vector<SDL_Event>& events)
{
    KeyReader reader;
    std::vector<int> all;
    for (const SDL_Event& e : events) {
        const std::vector<int> some = codes(reader.read(e));
        all.insert(all.end(), some.begin(), some.end());
    }
    return all;
}

// The event gives these codes for the game and no command for the window.
void expect_codes(const SDL_Event& event, const std::vector<int>& expected, const std::string& what)
{
    const KeyAction a = key_action(event);
    EXPECT_EQ(codes(a), expected) << what;
    EXPECT_FALSE(a.toggle_fullscreen) << what;
    EXPECT_FALSE(a.cycle_palette) << what;
    EXPECT_FALSE(a.quit) << what;
}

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

        {"F11 is not a PC key", press(SDL_SCANCODE_F11), {}},
        {"held arrow repeats", press(SDL_SCANCODE_LEFT, KMOD_NONE, 1), {0, 75}},
        {"shifted arrow", press(SDL_SCANCODE_RIGHT, KMOD_LSHIFT), {0, 77}},
        {"keypad 5 means nothing with NumLock off", press(SDL_SCANCODE_KP_5), {}},
        // NumLock on: the digit arrives as text instead.
        {"keypad 4 with NumLock", press(SDL_SCANCODE_KP_4, KMOD_NUM), {}},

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
    for (const Case& c : cases) expect_codes(c.event, c.expected, c.what);
}

TEST(SdlKeys, KeysWithoutACharacterSendZeroThenTheirScanCode)
{
    struct Extended {
        SDL_Scancode key;
        int scan;
    };
    // NumLock off: the keypad is a second set of cursor keys.
    // clang-format off
    const Extended cases[] = {
        {SDL_SCANCODE_LEFT, 75},   {SDL_SCANCODE_RIGHT, 77},  {SDL_SCANCODE_UP, 72},         {SDL_SCANCODE_DOWN, 80},
        {SDL_SCANCODE_HOME, 71},   {SDL_SCANCODE_END, 79},    {SDL_SCANCODE_PAGEUP, 73},     {SDL_SCANCODE_PAGEDOWN, 81},
        {SDL_SCANCODE_INSERT, 82}, {SDL_SCANCODE_DELETE, 83}, {SDL_SCANCODE_F1, 59},         {SDL_SCANCODE_F4, 62},
        {SDL_SCANCODE_F10, 68},    {SDL_SCANCODE_KP_4, 75},   {SDL_SCANCODE_KP_9, 73},       {SDL_SCANCODE_KP_0, 82},
        {SDL_SCANCODE_KP_PERIOD, 83},
    };
    // clang-format on
    for (const Extended& c : cases) expect_codes(press(c.key), {0, c.scan}, SDL_GetScancodeName(c.key));
}

TEST(SdlKeys, WindowCommandsAreNoKeysForTheGame)
{
    const KeyAction full = key_action(key(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT));
    EXPECT_TRUE(full.toggle_fullscreen);
    EXPECT_EQ(full.count, 0);

    const KeyAction held = key_action(key(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_RALT, 1));
    EXPECT_FALSE(held.toggle_fullscreen) << "a held Alt+Enter must not flip the window back and forth";
    EXPECT_EQ(held.count, 0);

    // F12, alone or with a modifier, changes the palette once a press.
    for (Uint16 mod : {KMOD_NONE, KMOD_LSHIFT, KMOD_LCTRL}) {
        const KeyAction palette = key_action(press(SDL_SCANCODE_F12, mod));
        EXPECT_TRUE(palette.cycle_palette);
        EXPECT_EQ(palette.count, 0);
    }
    const KeyAction held_f12 = key_action(press(SDL_SCANCODE_F12, KMOD_NONE, 1));
    EXPECT_FALSE(held_f12.cycle_palette) << "a held F12 must not race through the palettes";
    EXPECT_EQ(held_f12.count, 0);

    const KeyAction close = key_action(key(SDL_SCANCODE_F4, SDLK_F4, KMOD_LALT));
    EXPECT_TRUE(close.quit);
    EXPECT_EQ(close.count, 0);
}

TEST(SdlKeys, TextIsReadWithTheKeyPressThatTypedIt)
{
    const SDL_Event left_alt = key(SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT);
    const SDL_Event b = key(SDL_SCANCODE_B, SDLK_b);
    const Sequence cases[] = {
        // Left Alt with a letter is no character on a PC, even when Alt is
        // let go before the window reads the text.
        {"Left Alt+K", {left_alt, key(SDL_SCANCODE_K, SDLK_k, KMOD_LALT), text("k")}, {}},
        {"Left Alt let go after K", {key(SDL_SCANCODE_K, SDLK_k, KMOD_LALT), text("k"), b, text("b")}, {'b'}},
        // A letter typed just before Alt goes down is still a letter.
        {"B then Left Alt", {b, text("b"), left_alt}, {'b'}},
        {"Left Alt down between B and its text", {b, left_alt, text("b")}, {'b'}},
        // Right Alt is AltGr on many layouts: its characters are real.
        {"AltGr+Q", {key(SDL_SCANCODE_Q, SDLK_q, KMOD_RALT), text("@")}, {'@'}},
        {"Shift with NumLock on", {key(SDL_SCANCODE_E, SDLK_e, KMOD_LSHIFT | KMOD_NUM), text("E")}, {'E'}},
        // Text an input method commits has no key press of its own.
        {"text after Left Alt+K's own", {key(SDL_SCANCODE_K, SDLK_k, KMOD_LALT), text("k"), text("y")}, {'y'}},
        {"text with no key press", {text("y")}, {'y'}},
    };
    for (const Sequence& c : cases) EXPECT_EQ(codes_of(c.events), c.expected) << c.what;
}

TEST(SdlKeys, CharactersWithoutACodeTypeTheUsKeyAtTheirPlace)
{
    // A Russian layout: the S key types Cyrillic yeru, lower and upper case.
    const SDL_Keycode yeru = 0x44B;
    const SDL_Event s_key = key(SDL_SCANCODE_S, yeru);
    const Sequence cases[] = {
        {"S key", {s_key, text("\xD1\x8B")}, {'s'}},
        {"Shift+S key", {key(SDL_SCANCODE_S, yeru, KMOD_LSHIFT), text("\xD0\xAB")}, {'S'}},
        {"Left Alt+S key", {key(SDL_SCANCODE_S, yeru, KMOD_LALT), text("\xD1\x8B")}, {}},
        {"text with no key press", {text("\xD1\x8B")}, {}},
        {"an input method's two characters", {s_key, text("\xD1\x8B\xD1\x8B")}, {}},
        {"a malformed byte beside", {s_key, text("\x80\xD1\x8B")}, {}},
        // AltGr's characters are the layout's own: the euro sign is no E.
        {"AltGr+E", {key(SDL_SCANCODE_E, SDLK_e, KMOD_RALT), text("\xE2\x82\xAC")}, {}},
        // A character with a code is the layout's, wherever its key is.
        {"German a-umlaut", {key(SDL_SCANCODE_APOSTROPHE, 0xE4), text("\xC3\xA4")}, {132}},
        {"French e-acute at 2", {key(SDL_SCANCODE_2, 0xE9), text("\xC3\xA9")}, {130}},
    };
    for (const Sequence& c : cases) EXPECT_EQ(codes_of(c.events), c.expected) << c.what;
    // SDL's letter keys are the places of the US letters.
    for (int k = 0; k < 26; ++k) {
        const auto sc = static_cast<SDL_Scancode>(SDL_SCANCODE_A + k);
        EXPECT_EQ(codes_of({key(sc, yeru), text("\xD1\x8B")}), std::vector<int>{'a' + k}) << SDL_GetScancodeName(sc);
    }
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

}  // namespace
