/*
 * Turns host strings into UTF-8 and lets no conversion error reach the caller.
 */
#include "HostText.h"

#include "quorvel/sdk/Utils.h"

namespace maxhost_tool {

std::string Utf8(const MCHAR* text) {
    if (text == nullptr) return "";
    try {
        return QuorvelC_SDK_106::Utils::toUTF8(text);
    } catch (...) {
        return "?";
    }
}

} // namespace maxhost_tool
