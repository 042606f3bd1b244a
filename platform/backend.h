// What a front end supplies to the machine: keys, time, adapter detection,
// and a last look at the screen when the program ends. The replay driver
// and the SDL2 window each implement it.
#pragma once

namespace tp {

class Backend {
public:
    virtual ~Backend() = default;
    // Adapter found by detection: EGA or VGA (graphics.h), another number
    // for an adapter the game refuses, or -1 when detection fails.
    virtual int detect_adapter() = 0;
    // One key code; blocks until a key arrives.
    virtual int read_key() = 0;
    // True when a key is waiting; never removes it.
    virtual bool key_waiting() = 0;
    virtual void sleep_ms(unsigned ms) = 0;
    // Whole seconds since the epoch.
    virtual long now_seconds() = 0;
    virtual void bell() {}
    // The program called exit(status); the atexit handlers have run.
    virtual void program_exit(int status) = 0;
};

void set_backend(Backend* backend);
Backend& backend();

// Installs a back end for a scope and takes it out again when the scope is
// left, by an exception or a failed test assertion as well.
class BackendInstalled {
public:
    explicit BackendInstalled(Backend& b) { set_backend(&b); }
    ~BackendInstalled() { set_backend(nullptr); }
    BackendInstalled(const BackendInstalled&) = delete;
    BackendInstalled& operator=(const BackendInstalled&) = delete;
};

// Thrown by exit() (and by a back end that must stop the program, such as a
// closed window or a script with no keys left) to unwind to run_program.
struct ProgramEnd {
    int status;
};

// Resets the machine, runs the program's entry and returns its exit status
// (0 to 255).
int run_program(void (*entry)());

// A whole program as a back end starts it: runs on the installed back end
// and returns the exit status (0 to 255). The game's is tp::run_game.
using Program = int (*)();

}  // namespace tp
