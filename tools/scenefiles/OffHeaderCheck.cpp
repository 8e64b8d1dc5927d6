// OFF: Assimp's reader sizes its arrays from the counts of the header before
// it reads a vertex, so a few bytes can ask for billions of them; and it
// copies each line into a buffer of 4096 characters with its terminating NUL
// after them, one past the buffer for a line as long as that. In its face
// lines it passes over a line whose corner count is 0 or more than 9 and
// takes it off the face count, which wraps round below zero when such lines
// outnumber the faces, and the faces are then read far past their array.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string_view>
#include <string>

#include "InputChecks.h"

namespace scenefiles {

namespace {

// The OFF keyword and its prefixes (texture, colour, normal, four dimensions).
bool IsOffKeyword(std::string_view word) {
    while (!word.empty() && (word.front() == 'S' || word.front() == 'T' || word.front() == 'C' || word.front() == 'N' ||
                             word.front() == '4'))
        word.remove_prefix(1);
    return word == "OFF";
}

constexpr std::uintmax_t kLineBuffer = 4096;

// Whether every line of the text, as the reader splits them (at CR, LF, NUL
// and form feed), is shorter than its line buffer.
bool LinesFit(std::string_view text) {
    std::uintmax_t line = 0;
    for (char c : text) {
        line = IsAssimpLineEnd(c) ? 0 : line + 1;
        if (line >= kLineBuffer) return false;
    }
    return true;
}

// The reader's lines from `data` on: each up to a line end, the run of line
// ends after it stepped over; a NUL ends the text.
class ReaderLines {
public:
    explicit ReaderLines(std::string_view data) : data(data) {}
    bool Next(std::string_view& line) {
        if (at >= data.size() || data[at] == '\0') return false;
        const std::size_t start = at;
        while (at < data.size() && !IsAssimpLineEnd(data[at])) ++at;
        line = data.substr(start, at - start);
        while (at < data.size() && IsAssimpLineEnd(data[at]) && data[at] != '\0') ++at;
        return true;
    }

private:
    std::string_view data;
    std::size_t at = 0;
};

// Whether the face lines that follow `vertices` vertex lines hold as many
// passed-over lines as there are faces, or more.
bool FaceCountWraps(std::string_view data, std::uintmax_t vertices, std::uintmax_t faces) {
    ReaderLines lines(data);
    std::string_view line;
    for (std::uintmax_t v = 0; v < vertices; ++v)
        if (!lines.Next(line)) return false;
    std::uintmax_t read = 0, passedOver = 0;
    while (read < faces && lines.Next(line)) {
        std::size_t c = 0;
        while (c < line.size() && (line[c] == ' ' || line[c] == '\t')) ++c;
        std::uint32_t corners = 0; // as the reader's number parser: 32 bits, wrapping
        for (; c < line.size() && line[c] >= '0' && line[c] <= '9'; ++c)
            corners = corners * 10u + std::uint32_t(line[c] - '0');
        if (corners == 0 || corners > 9) {
            if (++passedOver >= faces) return true;
            continue;
        }
        ++read;
    }
    return false;
}

} // namespace

std::string CheckOffHeader(const InputFile& file) {
    std::string_view rest = file.head;
    const auto skipSpace = [&] {
        for (;;) {
            while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front()))) rest.remove_prefix(1);
            if (rest.empty() || rest.front() != '#') return;
            const std::size_t eol = rest.find('\n');
            rest = eol == std::string_view::npos ? std::string_view() : rest.substr(eol);
        }
    };
    const auto word = [&] {
        skipSpace();
        std::size_t n = 0;
        while (n < rest.size() && !std::isspace(static_cast<unsigned char>(rest[n]))) ++n;
        const std::string_view w = rest.substr(0, n);
        rest.remove_prefix(n);
        return w;
    };
    const std::string_view keyword = word();
    if (!IsOffKeyword(keyword) && file.extension != "off") return "";
    // The reader holds the whole file too.
    std::ifstream in(file.path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!LinesFit(text))
        return "the OFF file has a line of " + std::to_string(kLineBuffer) + " characters or more, longer than its reader takes";
    // The reader takes a count's leading digits and stops at anything else
    // (a NUL byte included), so that is what a count is here too.
    const auto digits = [](std::string_view w) {
        std::size_t n = 0;
        while (n < w.size() && std::isdigit(static_cast<unsigned char>(w[n]))) ++n;
        return w.substr(0, n);
    };
    const std::string_view first = digits(IsOffKeyword(keyword) ? word() : keyword);
    const std::string_view second = digits(word());
    if (first.empty() || second.empty()) return ""; // not counts: the reader judges it
    const auto number = [](std::string_view count) {
        std::uintmax_t value = 0;
        for (char c : count) value = value > (UINTMAX_MAX - 9) / 10 ? UINTMAX_MAX : value * 10 + std::uintmax_t(c - '0');
        return value;
    };
    const std::uintmax_t vertices = number(first), faces = number(second);
    const std::uintmax_t total = vertices > UINTMAX_MAX - faces ? UINTMAX_MAX : vertices + faces;
    // Each vertex and each face takes at least two bytes of text.
    if (total > file.size / 2)
        return "the OFF header declares " + std::string(first) + " vertices and " + std::string(second) +
               " faces, more than the file's " + std::to_string(file.size) + " bytes can hold";
    // The vertex lines start after the edge count, past blanks and comments.
    word();
    skipSpace();
    const std::size_t dataStart = file.head.size() - rest.size();
    const std::string_view data = std::string_view(text).substr(std::min<std::size_t>(dataStart, text.size()));
    if (FaceCountWraps(data, vertices, faces))
        return "the OFF file has at least as many face lines without a corner count of 1 to 9 as it declares faces";
    return "";
}

} // namespace scenefiles
