// The keys that some screen of the game waits for, for a front end that
// offers them as buttons (the page's key pad).
#pragma once

#include <span>

namespace tp {

struct GameKey {
    char name[6];       // as a person says it: the letter or digit, or Left, Right, Enter, Esc
    int first, second;  // the codes the key gives; second is -1 for a one-code key
    int colour;         // the display colour a colour key paints, or -1
};

// Colour keys first, in the order of the game's colour table, then the other
// letters, the digits, the arrows, Enter and Esc.
std::span<const GameKey> game_keys();

}  // namespace tp
