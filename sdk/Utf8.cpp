/*
 * Converts between UTF-8 and wide text holding one code point per wchar_t. Both directions are
 * strict: malformed input throws std::range_error through BadConversion and no partial text is
 * returned. Both treat null as empty, stop at the first zero character, and use IsScalarValue to
 * refuse surrogates and values beyond Unicode's range.
 */
#include <stdexcept>

#include "quorvel/sdk/Utils.h"

namespace QuorvelC_SDK_106::Utils {

namespace {

[[noreturn]] void BadConversion() { throw std::range_error("bad conversion"); }

bool IsScalarValue(char32_t c) noexcept { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

} // namespace

std::string toUTF8(const wchar_t* text) {
    std::string out;
    if (text == nullptr) return out;
    for (const wchar_t* p = text; *p != L'\0'; ++p) {
        const char32_t c = static_cast<char32_t>(*p);
        if (!IsScalarValue(c)) BadConversion();
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            // The top four bits go into the lead byte and six into each byte after it: U+20AC
            // becomes E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::wstring toUNICODE(const char* text) {
    std::wstring out;
    if (text == nullptr) return out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0) {
        const unsigned char lead = *p++;
        char32_t c;
        int continuation;
        char32_t smallest;
        if (lead < 0x80) {
            out.push_back(static_cast<wchar_t>(lead));
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            c = lead & 0x1F;
            continuation = 1;
            // The lowest code point that needs this many bytes; the check after the loop uses it
            // to refuse longer spellings of smaller values.
            smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            c = lead & 0x0F;
            continuation = 2;
            smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            c = lead & 0x07;
            continuation = 3;
            smallest = 0x10000;
        } else {
            BadConversion(); // stray continuation byte or invalid lead
        }
        for (int i = 0; i < continuation; ++i) {
            const unsigned char next = *p; // the terminating NUL fails this test
            if ((next & 0xC0) != 0x80) BadConversion();
            // Each continuation byte appends its low six bits, so the lead's bits end up highest.
            c = (c << 6) | (next & 0x3F);
            ++p;
        }
        // This check can only be made on the assembled value. C0 AF decodes to 0x2F, below the
        // two-byte minimum of 0x80, and ED A0 80 decodes to the surrogate 0xD800; both are
        // refused.
        if (c < smallest || !IsScalarValue(c)) BadConversion();
        out.push_back(static_cast<wchar_t>(c));
    }
    return out;
}

} // namespace QuorvelC_SDK_106::Utils
