// Writing a whole buffer to a file descriptor, as the recording, the shot
// files and the remembered palette all need.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <string_view>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace tp::files {

// Every byte, through short writes and interruptions; false at the first
// failure, with errno set (EIO when a write took nothing).
inline bool write_all(int fd, std::string_view data)
{
    while (!data.empty()) {
        // Windows' write counts in an unsigned int.
        const auto n = ::write(fd, data.data(), static_cast<unsigned>(std::min<std::size_t>(data.size(), 1U << 30)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace tp::files
