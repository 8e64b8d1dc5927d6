// PLY: Assimp's reader runs past a header that never ends (and crashes), and
// spins for ever on a header whose elements have no data after it or whose
// "end_header" is not a line's first word; its arrays are sized from the
// header's counts, the vertices by the first vertex element and the faces by
// the first face or triangle-strip element, so that a second one of either
// writes past them. Its line reader, on a line that starts with a NUL, a
// form feed or a carriage return, looks for the next line feed without
// bound: in the header, and in the whole of a text file, those may stand
// only as the carriage return of a CR LF pair (and no such pair may straddle
// the reader's 1 MiB blocks). The elements are those the reader itself
// finds (PlyReaderModel.h); the body is then walked as it walks it
// (PlyBodyChecks.h).
#include <cstdint>
#include <fstream>
#include <string>

#include "InputChecks.h"
#include "PlyBodyChecks.h"

namespace scenefiles {

namespace {

// Where the line that ends the header starts its keyword, or npos: the
// reader takes "end_header" only as the first word of a line (after blanks),
// not inside another word or after any other character.
std::size_t EndOfHeader(std::string_view head) {
    constexpr std::string_view kKeyword = "end_header";
    for (std::size_t line = 0; line < head.size();) {
        std::size_t at = line;
        while (at < head.size() && (head[at] == ' ' || head[at] == '\t')) ++at;
        if (head.substr(at, kKeyword.size()) == kKeyword) {
            const std::size_t after = at + kKeyword.size();
            if (after == head.size() || head[after] == ' ' || head[after] == '\t' || head[after] == '\r' ||
                head[after] == '\n' || head[after] == '\0')
                return at;
        }
        const std::size_t eol = head.find('\n', at);
        if (eol == std::string_view::npos) break;
        line = eol + 1;
    }
    return std::string_view::npos;
}

bool IsPlySignature(std::string_view head) {
    if (head.size() < 3) return false;
    const auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    return lower(head[0]) == 'p' && lower(head[1]) == 'l' && lower(head[2]) == 'y';
}

constexpr std::uintmax_t kReaderBlock = 1 << 20;

// Whether bytes at file offset `offset` on hold only line ends the reader
// steps over safely.
bool LineEndsAreSafe(std::string_view bytes, std::uintmax_t offset) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\0' || c == '\f') return false;
        if (c != '\r') continue;
        if ((offset + i + 1) % kReaderBlock == 0) return false;
        if (i + 1 < bytes.size() && bytes[i + 1] != '\n') return false;
    }
    return true;
}

// The same over the file from `from` on, read in blocks; a carriage return
// at the end of one block is judged with the first byte of the next.
bool FileLineEndsAreSafe(const std::string& path, std::uintmax_t from) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    std::string block(1 << 16, '\0');
    std::uintmax_t offset = from;
    bool pendingReturn = false;
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const std::size_t got = static_cast<std::size_t>(in.gcount());
        if (got == 0) break;
        if (pendingReturn && block[0] != '\n') return false;
        const std::string_view bytes(block.data(), got);
        pendingReturn = bytes.back() == '\r';
        if (!LineEndsAreSafe(pendingReturn ? bytes.substr(0, got - 1) : bytes, offset)) return false;
        if (pendingReturn && (offset + got) % kReaderBlock == 0) return false;
        offset += got;
    }
    return !pendingReturn;
}

} // namespace

std::string CheckPlyHeader(const InputFile& file) {
    if (file.extension != "ply" && !IsPlySignature(file.head)) return "";
    if (!IsPlySignature(file.head)) return "the PLY file does not begin with \"ply\"";
    const std::size_t end = EndOfHeader(file.head);
    if (end == std::string_view::npos) return "the PLY header does not end (no end_header in its first 64 KiB)";
    const std::size_t eol = file.head.find('\n', end);
    const std::uintmax_t dataStart = eol == std::string_view::npos ? file.head.size() : eol + 1;
    constexpr const char* kLineEnds =
        "the PLY file holds a NUL, a form feed or a lone carriage return where its reader reads lines";
    if (!LineEndsAreSafe(file.head.substr(0, static_cast<std::size_t>(dataStart)), 0)) return kLineEnds;
    const std::uintmax_t data = file.size > dataStart ? file.size - dataStart : 0;

    ply::LineStream stream(file.path, file.size);
    ply::LineVector line;
    const ply::Header header = ply::ReadHeader(stream, line);
    if (header.form == ply::Form::NotPly || header.form == ply::Form::Unknown) return ""; // refused by the reader
    const bool binary = header.form != ply::Form::Text;
    if (!binary && !FileLineEndsAreSafe(file.path, dataStart)) return kLineEnds;
    if (!header.ended) return "the PLY header does not end where its reader looks for the end";

    // The least number of bytes the declared elements need: in text one
    // character and a separator per value, in binary the sizes of the values
    // (a list at least its count).
    std::uintmax_t needed = 0;
    unsigned vertexElements = 0, faceElements = 0;
    for (const ply::Element& element : header.elements) {
        if (element.kind == ply::Kind::Vertex && ++vertexElements > 1)
            return "the PLY header declares more than one vertex element";
        if ((element.kind == ply::Kind::Face || element.kind == ply::Kind::TriStrip) && ++faceElements > 1)
            return "the PLY header declares more than one face element (face or tristrips)";
        std::uintmax_t each = 0;
        for (const ply::Property& property : element.properties) {
            if (property.list && (property.count == ply::Type::Float || property.count == ply::Type::Double))
                return "the PLY header gives a list a count of a floating-point type";
            each += binary ? ply::Bytes(property.list ? property.count : property.value) : 2;
        }
        if (each == 0) each = 1;
        needed = element.occurrences > (UINTMAX_MAX - needed) / each ? UINTMAX_MAX : needed + element.occurrences * each;
    }
    if (needed > data)
        return "the PLY header declares more data than the file holds (" + std::to_string(data) + " bytes after the header)";
    return binary ? ply::CheckBinaryBody(file.path, stream, header) : ply::CheckTextBody(stream, line, header);
}

} // namespace scenefiles
