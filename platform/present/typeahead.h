// The keys a player types ahead of the program: a back end with a real
// keyboard (the window, the page) holds this many codes and drops the
// newest beyond it, as a PC keyboard buffer does. An extended key's two
// codes go in together or not at all.
#pragma once

namespace tp::present {

inline constexpr int TYPE_AHEAD_CODES = 256;

}  // namespace tp::present
