#pragma once

#include <exception>
#include <string>

#include "quorvel/sdk/IString.h"
#include "quorvel/sdk/Utils.h"

namespace QuorvelC_SDK_106 {

// The text of the exception in flight, in the three forms its callers need.
// Call these only from inside a catch block.

// The UTF-8 text: a standard exception's what(), a thrown C string itself;
// nullptr for anything else, for which the caller has its own words.
inline const char* CurrentErrorUtf8() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (const char* text) {
        return text;
    } catch (...) {
        return nullptr;
    }
}

// Stores the text in error, as every working operation reports its failure;
// "Unhandled exception" when there is none, or it is not valid UTF-8, so that
// the failure stays visible.
inline void StoreCurrentError(IString& error) noexcept {
    const char* text = CurrentErrorUtf8();
    if (text == nullptr || !error.SetUTF8(text)) error.SetUTF8("Unhandled exception");
}

// The text as a host's message box shows it; fallback when there is none or
// it is not valid UTF-8, and an empty text when even that cannot be stored.
inline std::wstring CurrentErrorWide(const wchar_t* fallback) noexcept {
    const char* text = CurrentErrorUtf8();
    try {
        if (text != nullptr) {
            try {
                return Utils::toUNICODE(text);
            } catch (...) {
            }
        }
        return fallback;
    } catch (...) {
        return std::wstring();
    }
}

} // namespace QuorvelC_SDK_106
