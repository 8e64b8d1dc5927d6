/*
 * Wraps a std::string, turning a null C pointer into an empty text and converting back to a C
 * string implicitly.
 */
#pragma once

#include <string>
#include <string_view>

#include "MaxHeap.h"

// A narrow text of the host, holding UTF-8.
class CStr : public MaxHeapOperators {
public:
    CStr() = default;
    CStr(const char* text) : text_(text != nullptr ? text : "") {}
    CStr(std::string text) : text_(std::move(text)) {}

    CStr& operator=(const char* text) { text_ = text != nullptr ? text : ""; return *this; }
    CStr& operator=(std::string text) { text_ = std::move(text); return *this; }
    CStr& operator+=(std::string_view more) { text_ += more; return *this; }

    // The pointer belongs to text_, so do not keep it past a change to this object or its
    // destruction.
    const char* data() const { return text_.c_str(); }
    operator const char*() const { return text_.c_str(); }
    // Counts bytes: a letter that takes two bytes in UTF-8 adds 2.
    int Length() const { return static_cast<int>(text_.size()); }
    bool isNull() const { return text_.empty(); }
    const std::string& str() const { return text_; }
    friend bool operator==(const CStr& a, const CStr& b) { return a.text_ == b.text_; }

private:
    std::string text_;
};
