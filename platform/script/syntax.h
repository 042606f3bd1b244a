// What the script reader makes of bytes and lines. The writer keeps to the
// same rules, so that whatever it writes reads back as it was meant.
#pragma once

#include <string_view>

namespace tp::script {

// Blanks, tabs and line breaks end a token.
constexpr bool is_separator(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Why a byte may not stand in a script, or nullptr.
constexpr const char* bad_byte(int c)
{
    if (c >= 128) return "not ASCII";
    if (c < 32 || c == 127) return "control character";
    return nullptr;
}

// A token that starts with this byte is a comment, which runs to the end of
// its line: there any byte may stand.
constexpr bool begins_comment(int c) { return c == '#'; }
constexpr bool ends_line(int c) { return c == '\n' || c == '\r'; }

// A token that starts with any other byte is a word, typed as it stands:
// these begin a directive, a key name and a comment.
constexpr bool begins_word(int c) { return c != '@' && c != '<' && !begins_comment(c); }

// A script recorded by the window carries, in a comment line of this form
// before its first key, the clock its game ran on: "# clock 1766000000".
// The words are followed by blanks and the number, and nothing else.
inline constexpr std::string_view RECORDED_CLOCK_COMMENT = "# clock";

}  // namespace tp::script
