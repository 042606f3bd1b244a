/*
 * Builds, once, the list of keys that some screen waits for. Each key is named as a person says it
 * and carries the codes it produces. Entries are added in a fixed order, and any name that is
 * already present is skipped.
 */
#include "game/keys.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "game/state.h"
#include "platform/keys.h"
#include "screens/frames.h"

namespace tp {

namespace {

// A letter that two screens use (C for cyan and for Change settings) is one key.
void add(std::vector<GameKey>& keys, std::string_view name, int first, int second, int colour)
{
    // A name that is already in the list is skipped, so the first entry wins: C keeps cyan's
    // colour.
    if (std::any_of(keys.begin(), keys.end(), [&](const GameKey& k) { return name == k.name; })) return;
    GameKey key{{}, first, second, colour};
    // At most five characters are copied, so the value-initialised last byte stays the terminator;
    // "Right" and "Enter" just fit.
    name.copy(key.name, sizeof key.name - 1);
    keys.push_back(key);
}

void add_char(std::vector<GameKey>& keys, char c, int colour = -1)
{
    add(keys, std::string_view(&c, 1), static_cast<unsigned char>(c), -1, colour);
}

}  // namespace

std::span<const GameKey> game_keys()
{
    // The list is built on the first call and lives for the whole program, so the returned span
    // never dangles.
    static const std::vector<GameKey> keys = [] {
        std::vector<GameKey> k;
        for (const ColourSlot& slot : colour_table) add_char(k, slot.key, slot.color);
        for (const char* c = MENU_COMMANDS; *c != '\0'; ++c) add_char(k, *c);
        for (const char* c = SETTINGS_COMMANDS; *c != '\0'; ++c) add_char(k, *c);
        add_char(k, 'Y');
        add_char(k, 'N');
        // The digits run from 3 to 8, covering both the peg range and the colour range.
        for (int d = std::min(MIN_PEGS, MIN_COLORS); d <= std::max(MAX_PEGS, MAX_COLORS); ++d)
            add_char(k, static_cast<char>('0' + d));
        add(k, "Left", KEY_EXTENDED, SCAN_LEFT, -1);
        add(k, "Right", KEY_EXTENDED, SCAN_RIGHT, -1);
        add(k, "Enter", KEY_ENTER, -1, -1);
        add(k, "Esc", KEY_ESC, -1, -1);
        return k;
    }();
    return keys;
}

}  // namespace tp
