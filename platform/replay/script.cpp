/*
 * Turns script text into a Script. A Parser splits the text into tokens at spaces, tabs and line
 * breaks and counts lines as it goes. Each token is one of four things: a comment to the end of
 * its line, a directive (@wait or @shot), a key name in angle brackets, or a plain word in which
 * every byte is one key. Pending waits and shot names are attached to the next key that is added,
 * and any shots left after the last key become trailing_shots. recorded_clock separately scans the
 * comment lines at the head of the text.
 */
#include "platform/replay/script.h"

#include <algorithm>
#include <cstdio>

#include "platform/keys.h"
#include "platform/replay/decimal.h"

namespace tp::replay {

namespace {

// Only these four split tokens; any other control byte stays inside a token, where bad_bytes
// refuses it.
bool is_separator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A token as it may be shown in a message: printable, and not too long.
std::string shown(std::string_view token)
{
    // Shows at most 40 bytes, each unprintable one as \xNN; a 50-byte token shows its first 40
    // bytes followed by "...".
    constexpr std::size_t limit = 40;
    std::string out;
    for (std::size_t i = 0; i < token.size() && i < limit; ++i) {
        const auto c = static_cast<unsigned char>(token[i]);
        if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    if (token.size() > limit) out += "...";
    return out;
}

// Why a token holds bytes that no script may contain, or nullptr.
const char* bad_bytes(std::string_view token)
{
    for (char ch : token) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 128) return "not ASCII";
        if (c < 32 || c == 127) return "control character";
    }
    return nullptr;
}

class Parser {
public:
    Parser(std::string_view text, Script& out, std::string& error) : text_(text), out_(out), error_(error) {}

    bool run()
    {
        out_ = Script{};
        std::string_view token;
        long line = 0;
        while (next(token, line)) {
            // Comments are caught before the byte check, so a comment may hold any bytes; only a
            // token starting with '#' opens one, so a#b types three keys.
            if (token[0] == '#') {
                skip_line();
                continue;
            }
            if (const char* why = bad_bytes(token)) return fail(line, token, why);
            if (token[0] == '@') {
                if (!directive(token, line)) return false;
            } else if (token[0] == '<') {
                if (!named(token, line)) return false;
            } else {
                // Every byte of a plain word is one key, so yes types three keys in order.
                for (char c : token) add_key(static_cast<unsigned char>(c), line);
            }
        }
        // Waits still pending at the end are dropped; only the shots are kept.
        out_.trailing_shots = std::move(pending_shots_);
        return true;
    }

private:
    // The next token and the line it stands on; false at the end of the text.
    bool next(std::string_view& token, long& line)
    {
        while (pos_ < text_.size() && is_separator(text_[pos_])) {
            // LF ends a line, and CR ends one only when no LF follows it, so CRLF, a lone CR and a
            // lone LF each count once.
            if (text_[pos_] == '\n' || (text_[pos_] == '\r' && !(pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n')))
                ++line_;
            ++pos_;
        }
        if (pos_ >= text_.size()) return false;
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !is_separator(text_[pos_])) ++pos_;
        token = text_.substr(start, pos_ - start);
        line = line_;
        return true;
    }

    // A comment runs to the end of its line; the line break itself is counted by next().
    void skip_line()
    {
        while (pos_ < text_.size() && text_[pos_] != '\n' && text_[pos_] != '\r') ++pos_;
    }

    bool directive(std::string_view token, long line)
    {
        const bool wait = token == "@wait";
        if (!wait && token != "@shot") return fail(line, token, "unknown directive");
        std::string_view arg;
        long arg_line = 0;
        // The argument is simply the next token, possibly on a later line and never read as a
        // comment, so @wait # fails on '#'.
        if (!next(arg, arg_line))
            return fail(line, token, wait ? "missing number of milliseconds" : "missing shot name");
        if (wait) {
            // Example: @wait 2000000000 then @wait 500000000 sum to 2500000000, which is capped to
            // 2147483647; both parts fit, so the sum cannot overflow.
            std::int64_t ms = 0;
            if (bad_bytes(arg) || !parse_decimal(arg, 0, MAX_WAIT_MS, ms))
                return fail(arg_line, arg, "@wait needs a number of milliseconds from 0 to 2147483647");
            // Two waits before one key add up, but never past the largest single wait.
            pending_wait_ = pending_wait_ + ms > MAX_WAIT_MS ? MAX_WAIT_MS : pending_wait_ + ms;
        } else {
            // valid_shot_name refuses these names too; this check comes first only to give the
            // more specific message.
            if (page_file_name(arg))
                return fail(arg_line, arg, "a shot name may not end in .p0 or .p1, the page files of another shot");
            if (!valid_shot_name(arg))
                return fail(arg_line, arg, "a shot name is 1 to 200 letters, digits, '-', '_' and '.'");
            pending_shots_.emplace_back(arg);
        }
        return true;
    }

    bool named(std::string_view token, long line)
    {
        // An extended key adds two keys. The first takes the pending wait and shots; the second,
        // added after add_key has reset them, arrives with no wait and no shots.
        if (const KeyName* k = find_key_name(token)) {
            add_key(static_cast<unsigned char>(k->first), line);
            if (k->second >= 0) add_key(static_cast<unsigned char>(k->second), line);
            return true;
        }
        // <#65> types the single code 65. The size must exceed 3, so at least one character lies
        // between "<#" and ">"; <#-1> is refused because the minimum is 0.
        if (token.size() > 3 && token.substr(0, 2) == "<#" && token.back() == '>') {
            std::int64_t code = 0;
            if (!parse_decimal(token.substr(2, token.size() - 3), 0, 255, code))
                return fail(line, token, "a raw key code is 0 to 255");
            add_key(static_cast<unsigned char>(code), line);
            return true;
        }
        return fail(line, token, "unknown key name");
    }

    void add_key(unsigned char code, long line)
    {
        ScriptKey key;
        key.code = code;
        key.wait_ms = pending_wait_;
        key.shots = std::move(pending_shots_);
        key.line = line;
        out_.keys.push_back(std::move(key));
        pending_wait_ = 0;
        // A vector that has been moved from is valid but not guaranteed empty, so it is cleared
        // here.
        pending_shots_.clear();
    }

    bool fail(long line, std::string_view token, const char* why)
    {
        // Always returns false, so each check can end with return fail(...).
        error_ = "script line " + std::to_string(line) + ": bad token '" + shown(token) + "': " + why;
        return false;
    }

    std::string_view text_;
    Script& out_;
    std::string& error_;
    std::size_t pos_ = 0;
    long line_ = 1;
    std::int64_t pending_wait_ = 0;
    std::vector<std::string> pending_shots_;
};

}  // namespace

// A shot named a.p0 would write a.p0.pgm, which is the page-0 file of a graphics shot named a.
bool page_file_name(std::string_view name) { return name.ends_with(".p0") || name.ends_with(".p1"); }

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

bool recorded_clock(std::string_view text, long& seconds)
{
    while (!text.empty()) {
        // min turns npos into text.size(), so a last line with no line break is still taken whole.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end < text.size() ? end + 1 : end);
        while (!line.empty() && is_separator(line.back())) line.remove_suffix(1);
        std::size_t lead = 0;
        while (lead < line.size() && is_separator(line[lead])) ++lead;
        line.remove_prefix(lead);
        if (line.empty()) continue;
        if (line[0] != '#') return false;  // the keys have begun
        if (line.substr(0, RECORDED_CLOCK_COMMENT.size()) != RECORDED_CLOCK_COMMENT) continue;
        std::int64_t value = 0;
        // A clock line whose value is not 0 to 9000000000000 with nothing after it is skipped, so
        // a later, valid clock line can still be found.
        if (!parse_decimal(line.substr(RECORDED_CLOCK_COMMENT.size()), 0, 9000000000000LL, value)) continue;
        seconds = static_cast<long>(value);
        return true;
    }
    return false;
}

bool parse_script(std::string_view text, Script& out, std::string& error)
{
    error.clear();
    return Parser(text, out, error).run();
}

}  // namespace tp::replay
