// Whole numbers typed by a person: in key scripts and on the command line.
#pragma once

#include <charconv>
#include <cstdint>
#include <string_view>

namespace tp::script {

// The whole of S as a decimal number from MIN to MAX: digits, with a minus
// sign in front only where MIN is negative; no spaces, no plus sign. False
// and VALUE untouched otherwise.
inline bool parse_decimal(std::string_view s, std::int64_t min, std::int64_t max, std::int64_t& value)
{
    if (s.empty() || (s[0] == '-' && min >= 0)) return false;
    std::int64_t v = 0;
    const char* end = s.data() + s.size();
    const auto [stop, error] = std::from_chars(s.data(), end, v);
    if (error != std::errc{} || stop != end || v < min || v > max) return false;
    value = v;
    return true;
}

}  // namespace tp::script
