// tintpuzzler-replay: runs the game from a key script and saves shots.
#include <cstdio>

#include "game/run.h"
#include "platform/guarded.h"
#include "platform/replay/command_line.h"

int main(int argc, char** argv)
{
    return tp::guarded_main("tintpuzzler-replay", 2, [&] {
        return tp::replay::main_with(tp::run_game, argc, argv, {stdin, stdout, stderr});
    });
}
