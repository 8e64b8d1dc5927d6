#pragma once

#include <string>

#include "Types.h"

namespace QuorvelC_SDK_106 {

// Plug-in identity, in the usual 16-byte GUID layout.
struct sGUID {
    uint32 Data1;
    uint16 Data2;
    uint16 Data3;
    uint8 Data4[8];
};

// Version record: major, minor, revision and one spare byte nobody reads.
struct sVERSION {
    uint8 major;
    uint8 minor;
    uint8 revision;
    uint8 spare;
};

// Writes "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case.
void GUIDToString(const sGUID& g, std::string& out);

} // namespace QuorvelC_SDK_106
