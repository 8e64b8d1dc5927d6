#pragma once

#include <string>

#include "quorvel/sdk/Exception.h"

namespace MaxSbmImport {

// Raised when the user cancels the import; the run ends without a message.
struct AbortedByUser : QuorvelC_SDK_106::Exception {
    AbortedByUser() : Exception(std::string("Aborted by user")) {}
};

} // namespace MaxSbmImport
