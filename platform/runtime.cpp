// The machine's runtime: the back end hook, keyboard and clock forwarding,
// the pseudo-random generator, toupper, and the exit path with its handlers.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/backend.h"
#include "platform/machine.h"
#include "platform/runtime.h"

namespace tp {

namespace {

Backend* the_backend = nullptr;

constexpr int MAX_EXIT_HANDLERS = 32;
void (*exit_handlers[MAX_EXIT_HANDLERS])();
int exit_handler_count = 0;

std::uint32_t rand_state = 1;

}  // namespace

void set_backend(Backend* b) { the_backend = b; }

Backend& backend()
{
    if (the_backend == nullptr) {
        std::fputs("tintpuzzler: no back end installed\n", stderr);
        std::abort();
    }
    return *the_backend;
}

namespace crt {

int getch() { return backend().read_key(); }

int kbhit() { return backend().key_waiting() ? 1 : 0; }

void delay(unsigned ms) { backend().sleep_ms(ms); }

long time(long* t)
{
    long now = backend().now_seconds();
    if (t != nullptr) *t = now;
    return now;
}

void srand(unsigned seed) { rand_state = seed & 0xFFFFu; }

int rand()
{
    rand_state = rand_state * 1103515245u + 12345u;
    return static_cast<int>((rand_state >> 16) & 0x7FFFu);
}

int toupper(int c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }

int atexit(void (*func)())
{
    if (func == nullptr || exit_handler_count >= MAX_EXIT_HANDLERS) return -1;
    exit_handlers[exit_handler_count++] = func;
    return 0;
}

void exit(int status)
{
    // Each handler leaves the list before it runs, so a handler that calls
    // exit itself cannot run twice or loop.
    while (exit_handler_count > 0) {
        void (*f)() = exit_handlers[--exit_handler_count];
        f();
    }
    int code = status & 0xFF;
    backend().program_exit(code);
    throw ProgramEnd{code};
}

}  // namespace crt

void reset_runtime()
{
    exit_handler_count = 0;
    crt::srand(1);
}

int run_program(void (*entry)())
{
    reset_machine();
    try {
        entry();
    } catch (const ProgramEnd& end) {
        return end.status & 0xFF;
    }
    return 0;
}

}  // namespace tp
