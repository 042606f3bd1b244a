#include "platform/present/recording.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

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
    if (owned_ && file_ != nullptr) std::fclose(file_);
}

namespace {

#ifdef _WIN32
// The same bytes as on Linux, line ends included; Windows' C runtime refuses
// mode letters it does not know, such as close-on-exec.
constexpr const char* RECORDING_MODE = "wb";
#else
constexpr const char* RECORDING_MODE = "we";
#endif

}  // namespace

bool Recording::open(const std::string& path, std::string& error)
{
    std::FILE* f = std::fopen(path.c_str(), RECORDING_MODE);
    if (f == nullptr) {
        error = "cannot record into " + path + ": " + std::strerror(errno);
        return false;
    }
    attach(f, path);
    owned_ = true;
    return true;
}

void Recording::attach(std::FILE* stream, const std::string& name)
{
    file_ = stream;
    name_ = name;
}

void Recording::put(const std::string& text)
{
    if (file_ == nullptr || failed_) return;
    // Written through at once: a game that crashes or a window that is
    // closed leaves every key up to the last one.
    if (std::fputs(text.c_str(), file_) < 0 || std::fflush(file_) != 0) {
        failed_ = true;
        std::fprintf(err_, "tintpuzzler: cannot write the recording %s: %s; the game goes on without it\n",
                     name_.c_str(), std::strerror(errno));
        std::fflush(err_);
    }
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
    if (owned_ && file_ != nullptr) {
        // A full disk may only show when the last bytes leave.
        if (std::fclose(file_) != 0 && !failed_) {
            failed_ = true;
            std::fprintf(err_, "tintpuzzler: cannot write the recording %s: %s\n", name_.c_str(), std::strerror(errno));
        }
        file_ = nullptr;
    }
}

}  // namespace tp::present
