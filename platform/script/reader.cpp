#include "platform/script/reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/script/decimal.h"
#include "platform/script/format.h"
#include "platform/script/syntax.h"

namespace tp::script {

namespace {

// Only this much of a token is kept: anything longer is a word (typed as it
// is read) or bad, and a number's leading zeros take no room.
constexpr std::size_t TOKEN_KEPT = 256;
// A token in a message is cut after this many bytes.
constexpr std::size_t SHOWN = 40;

// A token's first bytes as they may be shown in a message: printable, and cut.
std::string shown(std::string_view head, std::uint64_t length)
{
    std::string out;
    for (std::size_t i = 0; i < head.size() && i < SHOWN; ++i) {
        const auto c = static_cast<unsigned char>(head[i]);
        if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    if (length > SHOWN) out += "...";
    return out;
}

// Longest shot name accepted: it becomes a file name with a suffix added.
constexpr std::size_t MAX_SHOT_NAME = 200;

// One word of digits, with a sign in front or not.
bool number_shaped(std::string_view s)
{
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// True when NAME's files would be the page files of the shot before its last dot.
bool page_file_name(std::string_view name) { return name.ends_with(".p0") || name.ends_with(".p1"); }

// True when NAME may be used as a shot name: a safe file name component
// whose files cannot be those of another shot. Checked when the name is
// read and again when it is read for its shot.
bool valid_shot_name(std::string_view name)
{
    if (page_file_name(name)) return false;
    if (name.empty() || name.size() > MAX_SHOT_NAME || name == "." || name == "..") return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Source

ScriptSource::ScriptSource(std::string_view text) : data_(text.data()), len_(text.size()) {}

ScriptSource::ScriptSource(int fd, std::uint64_t from) : fd_(fd), start_(from), window_(65536)
{
    data_ = window_.data();
}

bool ScriptSource::refill()
{
    if (fd_ < 0 || errno_ != 0 || changed_) return false;  // a text in memory is all there at once
    const std::size_t size = window_.size();
    // A block shorter than the window is the last: the end stays where it was found.
    if (loaded_ && len_ < size && pos_ >= len_) return false;
    const std::uint64_t at = base_ + pos_;
    const std::uint64_t block = at / size;
    base_ = block * size;
    pos_ = static_cast<std::size_t>(at - base_);
    len_ = 0;
    loaded_ = false;
    std::size_t n = 0;
    while (n < size) {
        const ssize_t got = ::pread(fd_, window_.data() + n, size - n, static_cast<off_t>(start_ + base_ + n));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            errno_ = errno;
            return false;
        }
        if (got == 0) break;
        n += static_cast<std::size_t>(got);
    }
    // The same block, read again, must be what was read (and checked) the first time.
    const std::size_t hash = std::hash<std::string_view>{}(std::string_view(window_.data(), n));
    if (block < seen_.size() && seen_[block] != hash) {
        changed_ = true;
        return false;
    }
    if (block == seen_.size()) seen_.push_back(hash);
    len_ = n;
    loaded_ = true;
    return pos_ < len_;
}

void ScriptSource::seek(std::uint64_t offset)
{
    if (offset >= base_ && offset - base_ <= len_) {
        pos_ = static_cast<std::size_t>(offset - base_);
    } else if (fd_ >= 0) {
        base_ = offset;
        pos_ = len_ = 0;
        loaded_ = false;
    } else {
        pos_ = len_;
    }
}

std::size_t BadByteWatch::clean(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (in_comment_) {
            // Only a line break matters in a comment, however long it runs.
            const auto end = std::find_if(bytes.begin() + i, bytes.end(), [](char b) { return ends_line(b); });
            if (end == bytes.end()) break;
            i = static_cast<std::size_t>(end - bytes.begin());
            in_comment_ = false;
            token_start_ = true;
        } else if (is_separator(c)) {
            token_start_ = true;
        } else if (token_start_ && begins_comment(c)) {
            in_comment_ = true;
        } else if (bad_byte(c) != nullptr) {
            return i;
        } else {
            token_start_ = false;
        }
    }
    return bytes.size();
}

// ---------------------------------------------------------------------------
// Reader

namespace {

struct Token {
    std::string text;  // at most TOKEN_KEPT bytes, leading zeros of a number dropped
    std::string head;  // the first bytes as written, for messages
    std::uint64_t start = 0, length = 0;
    bool cut = false;  // longer than `text` holds
    long line = 0;
    const char* bad = nullptr;  // why the first byte that no script may contain is there
    int last = -1;              // its last byte

    // Takes the token's next byte. `number`: its leading zeros count for
    // nothing, as they do after "<#", so that they take no room.
    void add(int c, bool number)
    {
        ++length;
        if (head.size() <= SHOWN) head += static_cast<char>(c);
        if (bad == nullptr) bad = bad_byte(c);
        last = c;
        const bool zero_before = (number && text == "0") || text == "<#0";
        if (zero_before && c >= '0' && c <= '9')
            text.back() = static_cast<char>(c);
        else if (text.size() < TOKEN_KEPT)
            text += static_cast<char>(c);
        else
            cut = true;
    }
};

// What one step of reading came to.
enum class Step {
    on,     // nothing to hand over yet: read on
    key,    // a key, or the end, is handed over
    fault,  // the script is malformed or cannot be read: the message is set
};

}  // namespace

class ScriptReader::Reading {
public:
    explicit Reading(ScriptSource& source) : in_(source) {}

    bool next(ScriptKey& key, std::string& error);
    bool shots(const ScriptKey& key, const std::function<void(const std::string&)>& take, std::string& error);
    std::optional<long> clock() const { return clock_; }

private:
    Step take_step(ScriptKey& key, std::string& error);
    Step second_code(ScriptKey& key);
    Step word_character(ScriptKey& key, std::string& error);
    Step end_of_script(ScriptKey& key, std::string& error);
    Step comment(std::string& error);
    Step clock_comment(std::string& error);
    Step start_word();
    Step directive_or_key(ScriptKey& key, std::string& error);
    Step directive(const Token& t, std::string& error);
    Step named_or_raw_key(const Token& t, ScriptKey& key, std::string& error);

    void skip_separators();
    bool read_token(Token& t, bool number);
    void skip_line();
    Step fail(const Token& t, const char* why, std::string& error);
    Step fail_word(const char* why, std::string& error);
    bool changed(std::string& error);
    // The source ended before the script did: it cannot be read, or it changed.
    bool stopped() const { return in_.read_error() != 0 || in_.changed(); }
    // The key at `line` with the @shot directives before it; emit adds its code and wait.
    void hand_over(ScriptKey& key, long line) const;
    Step emit(ScriptKey& key, int code, long line);

    ScriptSource& in_;
    long line_ = 1;
    int second_ = -1;  // the second code of a two-code key, still to come
    long second_line_ = 0;
    bool in_word_ = false;  // the next byte belongs to a word being typed
    long word_line_ = 0;
    std::uint64_t word_start_ = 0;
    std::int64_t pending_wait_ = 0;
    std::uint64_t shots_from_ = 0, shots_to_ = 0;
    long shots_line_ = 0;
    bool begun_ = false;  // a key or a directive has been read: comments are only comments
    std::optional<long> clock_;
};

// Blanks, tabs and line breaks, counting lines: CR LF, LF and a lone CR each end one.
void ScriptReader::Reading::skip_separators()
{
    for (;;) {
        const int c = in_.peek();
        if (c == '\n') {
            ++line_;
        } else if (c == '\r') {
            in_.get();
            if (in_.peek() != '\n') ++line_;
            continue;
        } else if (c != ' ' && c != '\t') {
            break;
        }
        in_.get();
    }
}

// The next token, whatever it is; false at the end. `number`: its leading zeros
// count for nothing, as they do after "<#".
bool ScriptReader::Reading::read_token(Token& t, bool number)
{
    skip_separators();
    if (in_.peek() < 0) return false;
    t = Token{};
    t.start = in_.tell();
    t.line = line_;
    for (int c = in_.peek(); c >= 0 && !is_separator(c); c = in_.peek()) {
        in_.get();
        t.add(c, number);
    }
    return true;
}

// A comment runs to the end of its line; the line break itself is counted by skip_separators.
void ScriptReader::Reading::skip_line()
{
    for (int c = in_.peek(); c >= 0 && !ends_line(c); c = in_.peek()) in_.get();
}

Step ScriptReader::Reading::fail(const Token& t, const char* why, std::string& error)
{
    if (stopped())
        changed(error);
    else
        error = "script line " + std::to_string(t.line) + ": bad token '" + shown(t.head, t.length) + "': " + why;
    return Step::fault;
}

// A word with a byte no script may contain: the message shows the word from its start.
Step ScriptReader::Reading::fail_word(const char* why, std::string& error)
{
    Token t;
    t.line = word_line_;
    in_.seek(word_start_);
    for (int c = in_.peek(); c >= 0 && !is_separator(c) && t.length <= SHOWN; c = in_.peek()) {
        in_.get();
        t.add(c, false);
    }
    return fail(t, why, error);
}

// The text is not what the checking pass read: a malformed script, at the line reached.
bool ScriptReader::Reading::changed(std::string& error)
{
    if (in_.read_error() != 0)
        error = std::string("cannot read the script: ") + std::strerror(in_.read_error());
    else
        error = "script line " + std::to_string(line_) + ": the script changed while it was replayed";
    return false;
}

void ScriptReader::Reading::hand_over(ScriptKey& key, long line) const
{
    key = ScriptKey{};
    key.line = line;
    key.shots_from = shots_from_;
    key.shots_to = shots_to_;
    key.shots_line = shots_line_;
}

Step ScriptReader::Reading::emit(ScriptKey& key, int code, long line)
{
    hand_over(key, line);
    key.code = static_cast<unsigned char>(code);
    key.wait_ms = pending_wait_;
    pending_wait_ = 0;
    shots_from_ = shots_to_ = 0;
    return Step::key;
}

bool ScriptReader::Reading::next(ScriptKey& key, std::string& error)
{
    Step step = Step::on;
    while (step == Step::on) step = take_step(key, error);
    return step == Step::key;
}

// The reader looks first for the second code of a two-code key, then for the
// next character of a word, then at what the next token begins with.
Step ScriptReader::Reading::take_step(ScriptKey& key, std::string& error)
{
    if (second_ >= 0) return second_code(key);
    if (in_word_) return word_character(key, error);
    // Past the separators without taking the token: a word is not read whole.
    skip_separators();
    const int c = in_.peek();
    if (c < 0) return end_of_script(key, error);
    if (begins_comment(c)) return comment(error);
    if (begins_word(c)) return start_word();
    return directive_or_key(key, error);
}

Step ScriptReader::Reading::second_code(ScriptKey& key)
{
    const int code = second_;
    second_ = -1;
    return emit(key, code, second_line_);
}

// A word is typed a character at a time, however long it is.
Step ScriptReader::Reading::word_character(ScriptKey& key, std::string& error)
{
    const int c = in_.peek();
    if (c < 0 || is_separator(c)) {
        in_word_ = false;
        return Step::on;
    }
    if (const char* why = bad_byte(c)) return fail_word(why, error);
    in_.get();
    return emit(key, c, word_line_);
}

Step ScriptReader::Reading::end_of_script(ScriptKey& key, std::string& error)
{
    if (stopped()) return fail(Token{}, "", error);
    hand_over(key, line_);
    key.end = true;
    return Step::key;
}

Step ScriptReader::Reading::comment(std::string& error)
{
    if (!begun_) return clock_comment(error);
    skip_line();
    return Step::on;
}

// A comment line before the first key or directive, where a recorded game
// names its clock: "# clock SECONDS", the value as --clock takes it. Any
// other words, however long the line runs, keep it the comment any '#' line is.
Step ScriptReader::Reading::clock_comment(std::string& error)
{
    const std::string_view words = RECORDED_CLOCK_COMMENT;
    Token line;   // for the message
    Token value;  // the first word after "# clock"
    line.line = line_;
    int count = 0;       // of the words after "# clock"
    bool apart = false;  // the byte before was a blank
    for (int c = in_.peek(); c >= 0 && !ends_line(c); c = in_.peek()) {
        const std::size_t at = line.length;
        // Another comment, or another word such as "clockwise".
        if (at < words.size() ? c != words[at] : at == words.size() && !is_separator(c)) {
            skip_line();
            return Step::on;
        }
        in_.get();
        line.add(c, false);
        if (at < words.size()) continue;
        if (is_separator(c)) {
            apart = true;
            continue;
        }
        if (apart) ++count;
        apart = false;
        if (count == 1) value.add(c, true);
    }
    if (count != 1 || !number_shaped(value.text)) return Step::on;
    std::int64_t seconds = 0;
    if (value.cut || !parse_decimal(value.text, -MAX_CLOCK_SECONDS, MAX_CLOCK_SECONDS, seconds))
        return fail(line, "the clock is a whole number of seconds from -9000000000000 to 9000000000000", error);
    // The first clock line counts.
    if (!clock_) clock_ = static_cast<long>(seconds);
    return Step::on;
}

Step ScriptReader::Reading::start_word()
{
    begun_ = true;
    in_word_ = true;
    word_start_ = in_.tell();
    word_line_ = line_;
    return Step::on;
}

Step ScriptReader::Reading::directive_or_key(ScriptKey& key, std::string& error)
{
    Token t;
    read_token(t, false);
    begun_ = true;
    if (t.bad != nullptr) return fail(t, t.bad, error);
    if (t.text.front() == '@') return directive(t, error);
    return named_or_raw_key(t, key, error);
}

Step ScriptReader::Reading::directive(const Token& t, std::string& error)
{
    const bool wait = t.text == "@wait";
    if (!wait && t.text != "@shot") return fail(t, "unknown directive", error);
    Token arg;
    if (!read_token(arg, wait)) return fail(t, wait ? "missing number of milliseconds" : "missing shot name", error);
    if (wait) {
        std::int64_t ms = 0;
        if (arg.bad != nullptr || arg.cut || !parse_decimal(arg.text, 0, MAX_WAIT_MS, ms))
            return fail(arg, "@wait needs a number of milliseconds from 0 to 2147483647", error);
        // Two waits before one key add up, but never past the largest single wait.
        pending_wait_ = std::min(pending_wait_ + ms, MAX_WAIT_MS);
        return Step::on;
    }
    if (!arg.cut && page_file_name(arg.text))
        return fail(arg, "a shot name may not end in .p0 or .p1, the page files of another shot", error);
    if (arg.cut || !valid_shot_name(arg.text))
        return fail(arg, "a shot name is 1 to 200 letters, digits, '-', '_' and '.'", error);
    // Only where the names stand is kept: they are read again when the shots are taken.
    if (shots_to_ == shots_from_) {
        shots_from_ = t.start;
        shots_line_ = t.line;
    }
    shots_to_ = in_.tell();
    return Step::on;
}

// A key by its name, such as <LEFT>, or by its code, such as <#60>.
Step ScriptReader::Reading::named_or_raw_key(const Token& t, ScriptKey& key, std::string& error)
{
    if (const KeyName* k = find_key_name(t.text); k != nullptr && !t.cut) {
        second_ = k->second;
        second_line_ = t.line;
        return emit(key, k->first, t.line);
    }
    const std::string_view text = t.text;
    if (t.length > 3 && text.starts_with("<#") && t.last == '>') {
        std::int64_t code = 0;
        if (t.cut || !parse_decimal(text.substr(2, text.size() - 3), 0, 255, code))
            return fail(t, "a raw key code is 0 to 255", error);
        return emit(key, static_cast<int>(code), t.line);
    }
    return fail(t, "unknown key name", error);
}

bool ScriptReader::Reading::shots(const ScriptKey& key, const std::function<void(const std::string&)>& take,
                                  std::string& error)
{
    if (!key.has_shots()) return true;
    const std::uint64_t resume = in_.tell();
    const long line = line_;
    in_.seek(key.shots_from);
    line_ = key.shots_line;
    // Only @shot and @wait directives and comments stood in between when the
    // range was read: anything else, or a name that is no longer one, is a
    // script changed since. A name is taken only once it is read whole.
    bool same = true;
    Token t, arg;
    while (same && in_.tell() < key.shots_to) {
        same = read_token(t, false);
        if (!same) break;
        if (begins_comment(t.text.front())) {
            skip_line();
            continue;
        }
        const bool shot = t.text == "@shot";
        same = (shot || t.text == "@wait") && read_token(arg, false) && !stopped();
        if (same && shot) {
            same = !arg.cut && valid_shot_name(arg.text);
            if (same) take(arg.text);
        }
    }
    if (!same) changed(error);
    in_.seek(resume);
    line_ = line;
    return same;
}

ScriptReader::ScriptReader(ScriptSource& source) : reading_(std::make_unique<Reading>(source)) {}

ScriptReader::~ScriptReader() = default;

bool ScriptReader::next(ScriptKey& key, std::string& error) { return reading_->next(key, error); }

bool ScriptReader::shots(const ScriptKey& key, const std::function<void(const std::string&)>& take,
                         std::string& error)
{
    return reading_->shots(key, take, error);
}

std::optional<long> ScriptReader::clock() const { return reading_->clock(); }

bool check_script(ScriptSource& source, std::string& error, std::optional<long>& clock)
{
    error.clear();
    const std::uint64_t start = source.tell();
    ScriptReader reader(source);
    ScriptKey key;
    bool ok = true;
    while (ok && !key.end) ok = reader.next(key, error);
    clock = reader.clock();
    source.seek(start);
    return ok;
}

// ---------------------------------------------------------------------------
// Whole scripts

bool parse_script(std::string_view text, Script& out, std::string& error)
{
    error.clear();
    out = Script{};
    ScriptSource source(text);
    ScriptReader reader(source);
    for (;;) {
        ScriptKey key;
        if (!reader.next(key, error)) return false;
        std::vector<std::string> names;
        if (!reader.shots(key, [&](const std::string& name) { names.push_back(name); }, error)) return false;
        if (key.end) {
            out.trailing_shots = std::move(names);
            out.clock = reader.clock();
            return true;
        }
        out.keys.push_back(ParsedKey{key.code, key.wait_ms, std::move(names), key.line});
    }
}

}  // namespace tp::script
