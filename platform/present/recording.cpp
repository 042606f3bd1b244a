#include "platform/present/recording.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#endif

#include "platform/files/write_all.h"
#include "platform/keys.h"
#include "platform/script/format.h"

namespace tp::present {

using script::clock_line;
using script::find_extended_key;
using script::key_line;
using script::key_token;
using script::KeyName;
using script::MAX_WAIT_MS;

Recording::~Recording()
{
    if (owned_ && fd_ >= 0) close(fd_);
}

namespace {

#ifdef _WIN32
// The same bytes as on Linux, line ends included.
constexpr int OPEN_FLAGS = O_WRONLY | O_BINARY | O_NOINHERIT;
#else
// A pipe is opened without waiting for a reader: one with none is refused,
// rather than the window never opening.
constexpr int OPEN_FLAGS = O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
#endif

}  // namespace

bool Recording::open(const std::string& path, std::string& error)
{
    // An existing file keeps what it holds until the game runs; a missing
    // one is made now, so that a name that cannot be written is told before
    // any window opens.
    int fd = ::open(path.c_str(), OPEN_FLAGS);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.c_str(), OPEN_FLAGS | O_CREAT | O_EXCL, 0666);
        created_ = fd >= 0;
    }
    if (fd < 0) {
#ifndef _WIN32
        if (errno == ENXIO) {
            error = "cannot record into " + path + ": nothing reads from this pipe";
            return false;
        }
#endif
        error = "cannot record into " + path + ": " + std::strerror(errno);
        return false;
    }
#ifndef _WIN32
    // Writes wait for a slow reader, as they would on a terminal.
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
#endif
    struct stat st {};
    regular_ = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    fd_ = fd;
    name_ = path;
    owned_ = true;
    return true;
}

void Recording::attach(int fd, const std::string& name)
{
    fd_ = fd;
    name_ = name;
    begun_ = true;
}

void Recording::begin()
{
    if (begun_ || fd_ < 0) return;
    begun_ = true;
    if (regular_ && ftruncate(fd_, 0) != 0) {
        fail(std::strerror(errno), true);
        return;
    }
    std::string text;
    text.swap(pending_);
    put(text);
}

void Recording::fail(const char* reason, bool goes_on)
{
    failed_ = true;
    std::fprintf(err_, "tintpuzzler: cannot write the recording %s: %s%s\n", name_.c_str(), reason,
                 goes_on ? "; the game goes on without it" : "");
    std::fflush(err_);
}

// Whole lines only, written through at once: a game that crashes, a window
// that is closed or a disk that fills leaves a script of every key up to the
// last one written. A regular file is cut back to its last whole line when a
// write stops partway; a pipe takes a line of this size whole or not at all.
void Recording::put(const std::string& text)
{
    if (fd_ < 0 || failed_) return;
    if (!begun_) {
        pending_ += text;
        return;
    }
    if (files::write_all(fd_, text)) {
        written_ += static_cast<std::int64_t>(text.size());
        return;
    }
    const int reason = errno;
    if (regular_) (void)!ftruncate(fd_, static_cast<off_t>(written_));
    fail(std::strerror(reason), true);
}

void Recording::start(long clock, std::int64_t real_ms)
{
    clock_ = base_ = static_cast<std::int64_t>(clock) * 1000;
    real_base_ = real_ms;
    put("# A game recorded by tintpuzzler --record; tintpuzzler-replay shows its screens again.\n" + clock_line(clock));
}

long Recording::now_seconds() const
{
    return static_cast<long>(clock_ >= 0 ? clock_ / 1000 : -((-clock_ + 999) / 1000));
}

void Recording::slept(unsigned ms) { clock_ += ms; }

void Recording::polled_empty()
{
    empty_since_read_ = true;
    last_empty_ = clock_;
    last_call_empty_ = true;
}

// When the key arrives on the clock: the real time it took, but after every
// poll that found nothing, and, when a poll found it waiting, no later than
// that poll. Two empty polls at one time are a program waiting for the key:
// the replay then moves its clock on to the key, and so does this one.
std::int64_t Recording::arrival_for(std::int64_t arrived_ms, bool seen_waiting)
{
    std::int64_t a = base_ + std::max<std::int64_t>(0, arrived_ms - real_base_);
    if (empty_since_read_) a = std::max(a, last_empty_ + 1);
    const bool waiting_for_it = last_call_empty_ && last_empty_ == clock_;
    if (seen_waiting && !waiting_for_it) a = std::min(a, clock_);
    return std::min(a, base_ + MAX_WAIT_MS);
}

void Recording::polled_key(std::int64_t arrived_ms)
{
    if (!arrival_known_) {
        arrival_ = arrival_for(arrived_ms, true);
        arrival_known_ = true;
        clock_ = std::max(clock_, arrival_);
    }
    last_call_empty_ = false;
}

void Recording::read(int code, std::int64_t arrived_ms, std::int64_t now_ms)
{
    const std::int64_t arrival = arrival_known_ ? arrival_ : arrival_for(arrived_ms, false);
    clock_ = std::max(clock_, arrival);
    write_key(code, arrival - base_);
    base_ = clock_;
    real_base_ = now_ms;
    arrival_known_ = false;
    empty_since_read_ = false;
    last_call_empty_ = false;
}

void Recording::write_key(int code, std::int64_t wait)
{
    if (extended_pending_) {
        extended_pending_ = false;
        const KeyName* named = find_extended_key(code);
        if (wait == 0 && named != nullptr) {
            put(key_line(extended_wait_, named->name));
            return;
        }
        put(key_line(extended_wait_, key_token(KEY_EXTENDED)));
    } else if (code == KEY_EXTENDED) {
        // Held back for its scan code, so that an arrow reads as <LEFT>.
        extended_pending_ = true;
        extended_wait_ = wait;
        return;
    }
    put(key_line(wait, key_token(code)));
}

void Recording::finish()
{
    if (finished_) return;
    finished_ = true;
    if (extended_pending_) put(key_line(extended_wait_, key_token(KEY_EXTENDED)));
    extended_pending_ = false;
    put("@shot last\n");
    if (!owned_ || fd_ < 0) return;
    // A full disk may only show when the file is closed.
    if (close(fd_) != 0 && begun_ && !failed_) fail(std::strerror(errno), false);
    fd_ = -1;
    // No game ran: a file made for it goes again.
    if (!begun_ && created_) std::remove(name_.c_str());
}

}  // namespace tp::present
