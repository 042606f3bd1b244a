// What a front end supplies to the machine: keys, time, adapter detection,
// and a last look at the screen when the program ends. The replay driver,
// the SDL2 window and the tests' key queue each implement it; docs/backends.md
// tells how to add one.
//
// One thread: the program, the machine and every call below run on the thread
// that started the program, and the machine is not safe to touch from any
// other. A back end shows the machine's screen from inside these calls: it
// reads tp::display() (machine.h) and presents it when Display::serial has
// changed, at the latest before it blocks. Any call may end the program by
// throwing ProgramEnd (the window was closed, a script has no keys left).
#pragma once

namespace tp {

// How long a back end waiting for real keys lets a second empty poll wait:
// long enough that a polling loop does not spin a core, short enough that a
// loop that draws between polls keeps moving.
constexpr int EMPTY_POLL_WAIT_MS = 500;

class Backend {
public:
    virtual ~Backend() = default;
    // Called once when graphics start: EGA or VGA (graphics.h), another
    // number for an adapter the game refuses, or -1 when detection fails
    // (no display to show graphics on). May open the window.
    virtual int detect_adapter() = 0;
    // Removes and returns one key code (keys.h: a key without a character is
    // KEY_EXTENDED, then its scan code, over two calls). Blocks until a key
    // arrives, without spinning: the program waits for the player here.
    virtual int read_key() = 0;
    // True when a key is waiting; never removes it. Returns at once, except
    // that a second empty answer with no key read or sleep in between may
    // wait briefly, so a program polling in a loop does not spin a core.
    virtual bool key_waiting() = 0;
    // Blocks for ms milliseconds of the program's clock (a virtual clock
    // may simply advance), still showing the screen as it changes.
    virtual void sleep_ms(unsigned ms) = 0;
    // Whole seconds since the epoch; never blocks.
    virtual long now_seconds() = 0;
    // A bell character was written to the console; never blocks.
    virtual void bell() {}
    // The program called exit(status); the atexit handlers have run and the
    // screen is final. Called at most once per run, just before ProgramEnd
    // unwinds; must not throw. A back end whose program cannot be unwound by
    // a C++ exception may end the program here instead and never return (the
    // page: its script unwinds the program). Then no destructor on the
    // program's stack runs, so what the back end installed for the run must
    // stay valid after it.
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
// until it ends and returns its exit status (0 to 255). The game's is
// tp::run_game; a back end takes one and never names the game.
using Program = int (*)();

}  // namespace tp
