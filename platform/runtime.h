// The C runtime the game was written against: keys, the clock, the
// pseudo-random generator, toupper and the exit path with its handlers.
// They keep the standard names, so they live apart in tp::crt: a source
// that wants them says `using namespace crt;`, and the rest of the program
// reaches the host's own through std:: without a clash.
#pragma once

namespace tp {

// No exit handlers, generator seeded with 1.
void reset_runtime();

namespace crt {

// Keys and the clock, from the installed back end.
int getch();
int kbhit();
void delay(unsigned ms);
long time(long* t);

void srand(unsigned seed);
int rand();
int toupper(int c);

int atexit(void (*func)());
// Runs the exit handlers, lets the back end see the final screen and
// unwinds to run_program (backend.h) with status & 0xFF.
[[noreturn]] void exit(int status);

}  // namespace crt

}  // namespace tp
