/*
 * Converts between Windows UTF-16 and UTF-8 strings, each way measuring the converted length first
 * and then converting into a buffer of that size.
 */
#include "platform/present/utf16.h"

#include <windows.h>

namespace tp::present {

std::string utf8_of(const wchar_t* utf16)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, utf16, -1, nullptr, 0, nullptr, nullptr);
    // With length -1 the count includes the terminating null, so "ab" gives n = 3; a failed call
    // (n = 0) leaves one byte, so the resize below yields an empty string.
    std::string s(n > 0 ? static_cast<std::size_t>(n) : 1, '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, utf16, -1, s.data(), n, nullptr, nullptr);
    s.resize(s.size() - 1);
    return s;
}

std::wstring utf16_of(const std::string& utf8)
{
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::wstring w(n > 0 ? static_cast<std::size_t>(n) : 1, L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, w.data(), n);
    w.resize(w.size() - 1);
    return w;
}

}  // namespace tp::present
