/*
 * Builds an exception from wide text, keeping the message as UTF-8.
 */
#include "quorvel/sdk/Exception.h"

#include "quorvel/sdk/Utils.h"

namespace QuorvelC_SDK_106 {

Exception::Exception(const wchar_t* text) : message(Utils::toUTF8(text)) {}

} // namespace QuorvelC_SDK_106
