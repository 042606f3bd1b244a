// Reading key scripts: the keys a replay types, when they arrive, and the
// moments at which the screen is saved. A script is read as a stream, a
// token at a time, so that no length of script or of one word is ever held
// whole.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tp::script {

// The bytes of a script: a text in memory, or a seekable file read through
// a small window. A file is read in blocks; a block read again must hold
// what it held the first time, else the file has changed under the reader
// and its reading ends there. Only a hash of each block is kept, which a
// writer could forge: that would replay keys it might as well have written
// first, and shot names are checked again where they are used.
class ScriptSource {
public:
    explicit ScriptSource(std::string_view text);
    // fd must be a regular file; reading starts at `from` and the fd stays the caller's.
    ScriptSource(int fd, std::uint64_t from);
    ScriptSource(const ScriptSource&) = delete;
    ScriptSource& operator=(const ScriptSource&) = delete;

    int get()  // the next byte, or -1 at the end
    {
        if (pos_ < len_) return static_cast<unsigned char>(data_[pos_++]);
        return refill() ? static_cast<unsigned char>(data_[pos_++]) : -1;
    }
    int peek()
    {
        if (pos_ < len_) return static_cast<unsigned char>(data_[pos_]);
        return refill() ? static_cast<unsigned char>(data_[pos_]) : -1;
    }
    std::uint64_t tell() const { return base_ + pos_; }
    void seek(std::uint64_t offset);
    // The reason the file could not be read (0: it could), which also ended it.
    int read_error() const { return errno_; }
    // True once a block read again differed from its first reading, which also ended it.
    bool changed() const { return changed_; }

private:
    bool refill();

    const char* data_;
    std::size_t pos_ = 0, len_ = 0;
    std::uint64_t base_ = 0;  // offset of data_[0] in the script
    int fd_ = -1;
    std::uint64_t start_ = 0;  // where the script starts in the file
    int errno_ = 0;
    bool changed_ = false;
    bool loaded_ = false;  // window_ holds the block at base_
    std::vector<char> window_;
    std::vector<std::size_t> seen_;  // a hash of each block as first read, from the start on
};

// Follows a script's bytes as they come, in pieces of any size, for the first
// one that no script may hold where it stands: a bad byte outside a comment.
// The reader refuses a script at that byte or before it, so whatever follows
// need never be read.
class BadByteWatch {
public:
    // How many of `bytes` come before that byte: all of them when it is not there.
    std::size_t clean(std::string_view bytes);

private:
    bool in_comment_ = false;
    bool token_start_ = true;
};

// One key as the script hands it over, or the end of the script.
struct ScriptKey {
    unsigned char code = 0;
    // Milliseconds between the read of the key before (or the start) and
    // this key's arrival; 0 means it was typed ahead.
    std::int64_t wait_ms = 0;
    long line = 0;     // where the key stands in the script, for messages
    bool end = false;  // no key: the script is over
    // Where the @shot directives before this key (or, at the end, after the
    // last key) stand: read again with ScriptReader::shots when taken.
    std::uint64_t shots_from = 0, shots_to = 0;
    long shots_line = 0;  // the line of the first of them
    bool has_shots() const { return shots_to > shots_from; }
};

// Reads keys from a script. Errors name the line and the token, e.g.
// "script line 3: bad token '<FOO>': unknown key name". Runs in time linear
// in the script and in memory independent of it, whatever the input.
class ScriptReader {
public:
    explicit ScriptReader(ScriptSource& source);
    ~ScriptReader();
    ScriptReader(const ScriptReader&) = delete;
    ScriptReader& operator=(const ScriptReader&) = delete;

    // The next key; false on a malformed script (or one that cannot be read),
    // with the message in `error`. After the end it keeps returning the end.
    bool next(ScriptKey& key, std::string& error);

    // Calls `take` with each shot name of the key, in script order, then
    // goes on reading where it stood. The names are read again, and checked
    // again as they are: false, with the message in `error`, when the script
    // changed since (or cannot be read); the names before were taken.
    bool shots(const ScriptKey& key, const std::function<void(const std::string&)>& take, std::string& error);

    // The clock of a recorded game, from a comment line "# clock SECONDS"
    // before the first key or directive, once that line has been read.
    std::optional<long> clock() const;

private:
    class Reading;  // where the reading stands and its steps
    std::unique_ptr<Reading> reading_;
};

// Checks a whole script from where the source stands and returns to it;
// false with the message on the first fault. `clock`: its "# clock" line's.
bool check_script(ScriptSource& source, std::string& error, std::optional<long>& clock);

// A whole script in memory as a list, for tests and tools.
struct ParsedKey {
    unsigned char code = 0;
    std::int64_t wait_ms = 0;
    std::vector<std::string> shots;
    long line = 0;
};
struct Script {
    std::vector<ParsedKey> keys;
    // Shots after the last key: taken at the next request or at the end.
    std::vector<std::string> trailing_shots;
    std::optional<long> clock;  // a recorded game's "# clock" line
};
bool parse_script(std::string_view text, Script& out, std::string& error);

}  // namespace tp::script
