#pragma once

#include <stdexcept>
#include <string>

namespace quorvel_python {

// The SDK's error text; raised in Python as quorvel.Error (a RuntimeError).
class SdkError : public std::runtime_error {
public:
    explicit SdkError(const std::string& text) : std::runtime_error(text) {}
};

} // namespace quorvel_python
