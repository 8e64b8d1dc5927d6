/*
 * Turns arbitrary bytes into printable text by copying or escaping them in one pass from left to
 * right. TerminalText sorts each byte: ASCII goes through a switch, anything from 0x80 up through
 * SequenceLength, which decides between copying a whole sequence and writing hex escapes.
 * TerminalLines cuts its input at line feeds and sends each piece through TerminalText, so the
 * escaping rules live in one place.
 */
#include "common/TerminalText.h"

#include <algorithm>
#include <cstddef>

namespace toolsupport {

namespace {

bool IsContinuation(unsigned char c) noexcept { return (c & 0xC0u) == 0x80u; }

// The length of the well-formed UTF-8 sequence at text[at], which is not
// ASCII, or 0 when there is none (overlong forms, surrogates and values
// beyond U+10FFFF are not UTF-8).
std::size_t SequenceLength(std::string_view text, std::size_t at) noexcept {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // The size test comes first because byte(1) would otherwise read past the end. E2 82 at the
    // end of the text leaves 2 bytes where 3 are needed, so the result is 0.
    if (text.size() - at < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (!IsContinuation(byte(k))) return 0;
    return length;
}

void AppendHex(std::string& out, unsigned char c) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out += kDigits[c >> 4];
    out += kDigits[c & 0xF];
}

} // namespace

std::string TerminalText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = SequenceLength(text, i);
            // U+0080..U+009F, the C1 controls, are C2 80..C2 9F.
            const bool control = length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
            if (length != 0 && !control) {
                out.append(text.substr(i, length));
                i += length;
            } else {
                // A malformed lead costs one byte only, so that the byte after it is judged
                // afresh: C3 41 becomes \xc3A. A C1 control is well formed and is escaped as its
                // two bytes.
                for (std::size_t k = 0; k < (control ? 2u : 1u); ++k)
                    AppendHex(out, static_cast<unsigned char>(text[i + k]));
                i += control ? 2 : 1;
            }
            continue;
        }
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default:
            if (c < 0x20 || c == 0x7F) AppendHex(out, c);
            else out += static_cast<char>(c);
        }
        ++i;
    }
    return out;
}

std::string TerminalLines(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        out += TerminalText(text.substr(start, end - start));
        if (end < text.size()) out += '\n';
        // Without a further line feed, end is text.size(), so start passes the size and the loop
        // ends. "a\n" gives end 1 and start 2, hence no extra empty line.
        start = end + 1;
    }
    return out;
}

} // namespace toolsupport
