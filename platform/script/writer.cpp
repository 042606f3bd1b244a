#include "platform/script/format.h"

#include <string>

#include "platform/script/syntax.h"

namespace tp::script {

std::string key_token(int code)
{
    for (const KeyName& k : key_names)
        if (k.second < 0 && k.first == code) return std::string(k.name);
    // Alone on its line, a character is a word of one wherever nothing else reads it.
    if (bad_byte(code) == nullptr && !is_separator(code) && begins_word(code))
        return std::string(1, static_cast<char>(code));
    return "<#" + std::to_string(code) + ">";
}

std::string key_line(std::int64_t wait_ms, std::string_view token)
{
    std::string line = wait_ms > 0 ? "@wait " + std::to_string(wait_ms) + " " : std::string();
    line += token;
    line += '\n';
    return line;
}

std::string clock_line(long seconds)
{
    return std::string(RECORDED_CLOCK_COMMENT) + " " + std::to_string(seconds) + "\n";
}

}  // namespace tp::script
