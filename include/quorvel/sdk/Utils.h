#pragma once

#include <string>

namespace QuorvelC_SDK_106::Utils {

// Strict UTF-8 <-> UTF-32 conversion. Malformed, truncated or overlong
// sequences, surrogates and code points above U+10FFFF throw
// std::range_error("bad conversion"). Input is read up to its first NUL;
// a null pointer gives an empty result.
std::string toUTF8(const wchar_t* text);
std::wstring toUNICODE(const char* text);

} // namespace QuorvelC_SDK_106::Utils
