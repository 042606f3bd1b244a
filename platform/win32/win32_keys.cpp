#include "platform/win32/win32_keys.h"

#include <windows.h>

#include <string_view>

#include "platform/cp437.h"
#include "platform/script/format.h"

namespace tp::win32 {

namespace {

// The keys that type no character (or whose character the PC takes from the
// key, not the text), with the codes of the names key scripts give them; a
// name that does not exist does not compile. With NumLock off the keypad
// sends these same virtual keys.
struct NamedKey {
    unsigned vk;
    int first, second;
};
constexpr NamedKey named(unsigned vk, std::string_view script)
{
    const script::KeyName& k = *script::find_key_name(script);
    return {vk, k.first, k.second};
}
// clang-format off
constexpr NamedKey named_keys[] = {
    named(VK_RETURN, "<ENTER>"), named(VK_ESCAPE, "<ESC>"), named(VK_BACK, "<BKSP>"), named(VK_TAB, "<TAB>"),
    named(VK_LEFT, "<LEFT>"), named(VK_RIGHT, "<RIGHT>"), named(VK_UP, "<UP>"), named(VK_DOWN, "<DOWN>"),
    named(VK_HOME, "<HOME>"), named(VK_END, "<END>"), named(VK_PRIOR, "<PGUP>"), named(VK_NEXT, "<PGDN>"),
    named(VK_INSERT, "<INS>"), named(VK_DELETE, "<DEL>"),
    named(VK_F1, "<F1>"), named(VK_F2, "<F2>"), named(VK_F3, "<F3>"), named(VK_F4, "<F4>"), named(VK_F5, "<F5>"),
    named(VK_F6, "<F6>"), named(VK_F7, "<F7>"), named(VK_F8, "<F8>"), named(VK_F9, "<F9>"), named(VK_F10, "<F10>"),
};
// clang-format on

}  // namespace

KeyAction key_down(unsigned vk, bool repeat, Held held)
{
    KeyAction a;
    if (vk == VK_RETURN && held.alt) {
        // Alt+Enter belongs to the window; a held pair must not flicker.
        a.toggle_fullscreen = !repeat;
        return a;
    }
    if (vk == VK_F12) {
        a.cycle_palette = !repeat;
        return a;
    }
    if (vk == VK_F4 && held.alt) {
        a.to_system = true;
        return a;
    }
    for (const NamedKey& k : named_keys) {
        if (k.vk == vk) {
            a.codes[a.count++] = static_cast<unsigned char>(k.first);
            if (k.second >= 0) a.codes[a.count++] = static_cast<unsigned char>(k.second);
            return a;
        }
    }
    // Ctrl+letter: the layout's own letter decides the code. Ctrl with Alt
    // is AltGr, whose character comes as text.
    if (held.ctrl && !held.alt && vk >= 'A' && vk <= 'Z') a.codes[a.count++] = static_cast<unsigned char>(vk - 'A' + 1);
    return a;
}

int key_char(unsigned unit, char16_t& high_surrogate, bool left_alt, const KeyPlace& at)
{
    char32_t c = unit;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        high_surrogate = static_cast<char16_t>(unit);
        return -1;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
        if (high_surrogate == 0) return -1;
        c = 0x10000 + ((static_cast<char32_t>(high_surrogate) - 0xD800) << 10) + (unit - 0xDC00);
    }
    high_surrogate = 0;
    if (left_alt) return -1;
    return typed_key_code(c, at);
}

}  // namespace tp::win32
