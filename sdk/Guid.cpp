/*
 * Writes a GUID as braced uppercase hex text, the form the host's plug-in registries use as their
 * key.
 */
#include "quorvel/sdk/Guid.h"

#include <cstdio>

namespace QuorvelC_SDK_106 {

void GUIDToString(const sGUID& g, std::string& out) {
    char buffer[64];
    const int n =
        std::snprintf(buffer, sizeof buffer, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                      static_cast<unsigned>(g.Data1), static_cast<unsigned>(g.Data2), static_cast<unsigned>(g.Data3),
                      g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    // The full text is 32 digits, four hyphens and two braces; any other length empties out.
    if (n == 38)
        out.assign(buffer, 38);
    else
        out.clear();
}

} // namespace QuorvelC_SDK_106
