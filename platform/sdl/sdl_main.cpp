// The desktop game: the program on a window and the real keyboard.
#include "game/game.h"
#include "platform/backend.h"
#include "platform/sdl/sdl_backend.h"

int main(int, char**)
{
    int status = 0;
    {
        tp::sdl::SdlBackend window;
        tp::set_backend(&window);
        status = tp::run_game();
        tp::set_backend(nullptr);
    }
    return status;
}
