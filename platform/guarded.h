// The last line of a program's main: whatever escapes it ends the program
// with a failure status and one line on standard error, never an abort.
#pragma once

#include <cstdio>
#include <exception>
#include <new>

namespace tp {

template <class Body> int guarded_main(const char* program, int failure_status, Body&& body) noexcept
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: out of memory\n", program);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
    } catch (...) {
        std::fprintf(stderr, "%s: unexpected failure\n", program);
    }
    std::fflush(stderr);
    return failure_status;
}

}  // namespace tp
