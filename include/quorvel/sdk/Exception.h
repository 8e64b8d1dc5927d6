#pragma once

#include <exception>
#include <string>

namespace QuorvelC_SDK_106 {

// The SDK's error type: a standard exception carrying a UTF-8 message.
class Exception : public std::exception {
public:
    explicit Exception(std::string utf8Message) : message(std::move(utf8Message)) {}
    // Wide text is stored in its UTF-8 form.
    explicit Exception(const wchar_t* text);
    explicit Exception(const std::wstring& text) : Exception(text.c_str()) {}

    const char* what() const noexcept override { return message.c_str(); }

    std::string message;
};

} // namespace QuorvelC_SDK_106
