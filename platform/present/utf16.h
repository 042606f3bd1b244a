// Windows only: the system's UTF-16 strings and the program's UTF-8 ones.
#pragma once

#include <string>

namespace tp::present {

std::string utf8_of(const wchar_t* utf16);
std::wstring utf16_of(const std::string& utf8);

}  // namespace tp::present
