// A played game written down as a key script for tintpuzzler-replay, key by
// key as the game reads them, so that the replay shows the same screens.
//
// The replay's clock moves only by the program's delays and by the waits
// written before keys; the window's by real time. So while it records, the
// window runs on the same virtual clock the replay will: it starts at a whole
// second (written as the script's first comment), moves by every delay, and
// by each key's wait, which is the real time the key took to come, adjusted
// where needed so that every question the game asked ("is a key waiting?")
// gets the same answer in the replay. The game reads the time of day from
// this clock, so the secret codes match too.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace tp::present {

class Recording {
public:
    Recording() = default;
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    // Opens the file, created when missing, but leaves what it holds until
    // the game runs (begin). False, with a message naming the file, when it
    // cannot be written, or when it is a pipe nobody reads.
    bool open(const std::string& path, std::string& error);
    // Writes to a descriptor the caller keeps open, from the start (tests).
    void attach(int fd, const std::string& name);
    // Messages about a failed write go here (standard error by default).
    void set_error_stream(std::FILE* err) { err_ = err; }
    // The window is open and the game runs: the file is emptied and what was
    // recorded so far is written. Without it, finish leaves the file as it
    // was, and removes it when open created it.
    void begin();

    // The game starts: clock in seconds since the epoch, real_ms a steady
    // clock's reading in milliseconds (all real times below on that clock).
    void start(long clock, std::int64_t real_ms);
    long now_seconds() const;
    void slept(unsigned ms);
    // The game asked whether a key is waiting, and none was.
    void polled_empty();
    // The game asked, and the next key was there; it had come at arrived_ms.
    void polled_key(std::int64_t arrived_ms);
    // The game read one code, which had come at arrived_ms; now it is now_ms.
    void read(int code, std::int64_t arrived_ms, std::int64_t now_ms);
    // The game ended or the window closed: a shot of the screen as it was left.
    void finish();

private:
    std::int64_t arrival_for(std::int64_t arrived_ms, bool seen_waiting);
    void write_key(int code, std::int64_t wait);
    void put(const std::string& text);
    void fail(const char* reason, bool goes_on);

    int fd_ = -1;
    bool owned_ = false;
    bool created_ = false;  // open made the file
    bool begun_ = false;
    bool regular_ = false;  // a regular file, which can be cut back to its last whole line
    std::int64_t written_ = 0;
    std::string pending_;  // written at begin
    bool failed_ = false;
    bool finished_ = false;
    std::string name_;
    std::FILE* err_ = stderr;

    std::int64_t clock_ = 0;      // virtual milliseconds since the epoch
    std::int64_t base_ = 0;       // the clock when the last key was read
    std::int64_t real_base_ = 0;  // real time of that read
    bool arrival_known_ = false;  // the next key was seen waiting by a poll
    std::int64_t arrival_ = 0;    // and this is its arrival on the clock
    bool empty_since_read_ = false;
    std::int64_t last_empty_ = 0;  // clock of the latest empty poll
    bool last_call_empty_ = false;
    // The first code of a two-code key, written with its second.
    bool extended_pending_ = false;
    std::int64_t extended_wait_ = 0;
};

}  // namespace tp::present
