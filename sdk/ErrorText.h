#pragma once

#include <exception>

#include "quorvel/sdk/IString.h"

namespace QuorvelC_SDK_106 {

// Call from inside a catch block: stores the text of the exception in flight
// in error, as every working operation reports its failure. A standard
// exception gives its what(), a thrown C string itself, anything else
// "Unhandled exception".
inline void StoreCurrentError(IString& error) noexcept {
    bool stored = false;
    try {
        throw;
    } catch (const std::exception& e) {
        stored = error.SetUTF8(e.what());
    } catch (const char* text) {
        stored = error.SetUTF8(text);
    } catch (...) {
    }
    // A text that is not valid UTF-8 must still leave the failure visible.
    if (!stored) error.SetUTF8("Unhandled exception");
}

} // namespace QuorvelC_SDK_106
