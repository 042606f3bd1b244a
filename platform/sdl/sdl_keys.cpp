#include "platform/sdl/sdl_keys.h"

#include "platform/cp437.h"
#include "platform/keys.h"

namespace tp::sdl {

namespace {

// Keys without a character: the PC sends 0 and then the key's scan code.
struct Extended {
    SDL_Scancode key;
    int scan;
};

// clang-format off
constexpr Extended extended_keys[] = {
    {SDL_SCANCODE_HOME, SCAN_HOME},     {SDL_SCANCODE_UP, SCAN_UP},          {SDL_SCANCODE_PAGEUP, SCAN_PGUP},
    {SDL_SCANCODE_LEFT, SCAN_LEFT},     {SDL_SCANCODE_RIGHT, SCAN_RIGHT},    {SDL_SCANCODE_END, SCAN_END},
    {SDL_SCANCODE_DOWN, SCAN_DOWN},     {SDL_SCANCODE_PAGEDOWN, SCAN_PGDN},  {SDL_SCANCODE_INSERT, SCAN_INS},
    {SDL_SCANCODE_DELETE, SCAN_DEL},    {SDL_SCANCODE_F1, SCAN_F1},          {SDL_SCANCODE_F2, SCAN_F2},
    {SDL_SCANCODE_F3, SCAN_F3},         {SDL_SCANCODE_F4, SCAN_F4},          {SDL_SCANCODE_F5, SCAN_F5},
    {SDL_SCANCODE_F6, SCAN_F6},         {SDL_SCANCODE_F7, SCAN_F7},          {SDL_SCANCODE_F8, SCAN_F8},
    {SDL_SCANCODE_F9, SCAN_F9},         {SDL_SCANCODE_F10, SCAN_F10},
};
// clang-format on

// With NumLock off the keypad is a second set of cursor keys; with it on,
// its digits arrive as text like any other character.
// clang-format off
constexpr Extended keypad_keys[] = {
    {SDL_SCANCODE_KP_7, SCAN_HOME}, {SDL_SCANCODE_KP_8, SCAN_UP},   {SDL_SCANCODE_KP_9, SCAN_PGUP},
    {SDL_SCANCODE_KP_4, SCAN_LEFT}, {SDL_SCANCODE_KP_6, SCAN_RIGHT}, {SDL_SCANCODE_KP_1, SCAN_END},
    {SDL_SCANCODE_KP_2, SCAN_DOWN}, {SDL_SCANCODE_KP_3, SCAN_PGDN}, {SDL_SCANCODE_KP_0, SCAN_INS},
    {SDL_SCANCODE_KP_PERIOD, SCAN_DEL},
};
// clang-format on

void push(KeyAction& a, int code)
{
    if (a.count < static_cast<int>(sizeof a.codes)) a.codes[a.count++] = static_cast<unsigned char>(code);
}

void push_extended(KeyAction& a, int scan)
{
    push(a, KEY_EXTENDED);
    push(a, scan);
}

KeyAction from_key(const SDL_KeyboardEvent& k)
{
    KeyAction a;
    const SDL_Scancode sc = k.keysym.scancode;
    const Uint16 mod = k.keysym.mod;
    const bool alt = (mod & KMOD_ALT) != 0;
    const bool ctrl = (mod & KMOD_CTRL) != 0;

    if (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) {
        // Alt+Enter belongs to the window; a held pair must not flicker.
        if (alt)
            a.toggle_fullscreen = k.repeat == 0;
        else
            push(a, KEY_ENTER);
        return a;
    }
    if (sc == SDL_SCANCODE_F12) {
        a.cycle_palette = k.repeat == 0;
        return a;
    }
    if (sc == SDL_SCANCODE_F4 && alt) {
        a.quit = true;
        return a;
    }
    switch (sc) {
    case SDL_SCANCODE_ESCAPE:
        push(a, KEY_ESC);
        return a;
    case SDL_SCANCODE_BACKSPACE:
        push(a, KEY_BACKSPACE);
        return a;
    case SDL_SCANCODE_TAB:
        push(a, KEY_TAB);
        return a;
    default:
        break;
    }
    for (const Extended& e : extended_keys) {
        if (e.key == sc) {
            push_extended(a, e.scan);
            return a;
        }
    }
    if ((mod & KMOD_NUM) == 0) {
        for (const Extended& e : keypad_keys) {
            if (e.key == sc) {
                push_extended(a, e.scan);
                return a;
            }
        }
    }
    // Ctrl+letter gives no text; the layout's own letter decides the code.
    // Ctrl with Alt is AltGr on some layouts, whose character comes as text.
    const SDL_Keycode sym = k.keysym.sym;
    if (ctrl && !alt && sym >= SDLK_a && sym <= SDLK_z) push(a, static_cast<int>(sym - SDLK_a) + 1);
    return a;
}

// Decodes one UTF-8 sequence at s; returns its length, 0 at the end, and
// reports a malformed byte as a one-byte sequence with code point -1.
int decode_utf8(const unsigned char* s, const unsigned char* end, long& cp)
{
    if (s >= end || *s == 0) return 0;
    const unsigned char b = *s;
    int len = 0;
    if (b < 0x80) {
        cp = b;
        return 1;
    }
    if ((b & 0xE0) == 0xC0) {
        len = 2;
        cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        len = 3;
        cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        len = 4;
        cp = b & 0x07;
    } else {
        cp = -1;
        return 1;
    }
    if (end - s < len) {
        cp = -1;
        return 1;
    }
    for (int i = 1; i < len; ++i) {
        if ((s[i] & 0xC0) != 0x80) {
            cp = -1;
            return 1;
        }
        cp = (cp << 6) | (s[i] & 0x3F);
    }
    return len;
}

// Modifier keys type nothing themselves: one pressed between a key and its
// text leaves that key the one that typed it.
bool modifier(SDL_Scancode sc)
{
    return (sc >= SDL_SCANCODE_LCTRL && sc <= SDL_SCANCODE_RGUI) || sc == SDL_SCANCODE_MODE;
}

// The place of the key that typed a text, for a character code page 437
// lacks. AltGr's characters are the layout's own, with no US key for them;
// several characters at once are an input method's, no one key's.
KeyPlace place_of(const SDL_Keysym* press, int characters)
{
    KeyPlace at;
    if (press == nullptr || characters != 1 || (press->mod & (KMOD_RALT | KMOD_MODE)) != 0) return at;
    at.usb = press->scancode;
    at.shift = (press->mod & KMOD_SHIFT) != 0;
    at.caps_lock = (press->mod & KMOD_CAPS) != 0;
    return at;
}

// press: the key press that typed the text, nullptr when none did.
KeyAction from_text(const SDL_TextInputEvent& t, const SDL_Keysym* press)
{
    KeyAction a;
    // Left Alt with a letter is no character on a PC (right Alt may be
    // AltGr, which types real characters).
    if (press != nullptr && (press->mod & KMOD_LALT) != 0) return a;
    const auto* s = reinterpret_cast<const unsigned char*>(t.text);
    const unsigned char* end = s + sizeof t.text;
    long typed[sizeof t.text];
    int count = 0;
    long cp = 0;
    for (int n; (n = decode_utf8(s, end, cp)) > 0; s += n) typed[count++] = cp;
    const KeyPlace at = place_of(press, count);
    for (int i = 0; i < count; ++i) {
        if (typed[i] < 0) continue;  // a malformed byte is no character
        if (const int c = typed_key_code(static_cast<char32_t>(typed[i]), at); c >= 0) push(a, c);
    }
    return a;
}

}  // namespace

KeyAction KeyReader::read(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
        if (!modifier(event.key.keysym.scancode)) {
            pressed_ = true;
            press_ = event.key.keysym;
        }
        return from_key(event.key);
    case SDL_TEXTINPUT: {
        // Text with no key press of its own (an input method's) is read with nothing held.
        const SDL_Keysym* press = pressed_ ? &press_ : nullptr;
        pressed_ = false;
        return from_text(event.text, press);
    }
    default:
        return {};
    }
}

}  // namespace tp::sdl
