#include "PlyReaderModel.h"

#include <algorithm>
#include <string_view>

#include "InputChecks.h"

namespace scenefiles::ply {

unsigned Bytes(Type type) {
    switch (type) {
    case Type::Char:
    case Type::UChar: return 1;
    case Type::Short:
    case Type::UShort: return 2;
    case Type::Int:
    case Type::UInt:
    case Type::Float: return 4;
    case Type::Double: return 8;
    case Type::None: break;
    }
    return 0;
}

void LineVector::Resize(std::size_t count) {
    if (count == Size()) return;
    if (front > 0 && front >= Size()) { // the erased bytes outweigh the rest: drop them
        data.erase(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(front));
        front = 0;
    }
    data.resize(front + count);
    ++version;
}

// The reader's stream reads blocks of 1 MiB; the last one, shorter, sets the
// block size from then on.
LineStream::LineStream(const std::string& path, std::uintmax_t fileSize)
    : file(path, std::ios::binary), size(fileSize), cache(std::size_t(1) << 20, '\n'), cacheSize(cache.size()) {}

bool LineStream::ReadBlock() {
    file.clear();
    file.seekg(static_cast<std::streamoff>(filePos));
    file.read(cache.data(), static_cast<std::streamsize>(cacheSize));
    const auto got = static_cast<std::size_t>(file.gcount());
    if (got == 0) return false;
    if (got < cacheSize) cacheSize = got;
    filePos += cacheSize;
    cachePos = 0;
    return true;
}

bool LineStream::NextLine(LineVector& line) {
    line.Resize(cacheSize);
    if (cachePos == cacheSize || filePos == 0)
        if (!ReadBlock()) return false;
    if (cachePos >= cache.size()) return false; // past a line end the reader's own scan overran
    if (IsAssimpLineEnd(cache[cachePos])) { // the end of the line before: up to and with its line feed
        while (cachePos < cache.size() && cache[cachePos] != '\n') ++cachePos;
        ++cachePos;
        if (cachePos == cacheSize && !ReadBlock()) return false;
    }
    // The line's bytes, block by block. The reader copies a byte at a time
    // and doubles the vector each time it is full; it reads the next block
    // after copying the block's last byte (or, standing past the block
    // already, the byte it stands on).
    std::size_t length = 0;
    for (;;) {
        const std::size_t limit = std::min(cachePos < cacheSize ? cacheSize : cachePos + 1, cache.size());
        std::size_t end = cachePos;
        while (end < limit && !IsAssimpLineEnd(cache[end])) ++end;
        while (line.Size() <= length + (end - cachePos)) line.Resize(2 * line.Size());
        line.Write(length, cache.data() + cachePos, end - cachePos);
        length += end - cachePos;
        cachePos = end;
        if (end < limit || end == cache.size()) break;
        if (!ReadBlock()) return false;
    }
    line.Set(length, '\n');
    ++cachePos;
    return true;
}

std::uint32_t Digits(Cursor& c) {
    std::uint32_t value = 0;
    for (; IsDigit(c[0]); ++c.at) value = value * 10 + std::uint32_t(c[0] - '0');
    return value;
}

bool LowerIs(const Cursor& c, std::size_t ahead, std::string_view word) {
    for (std::size_t i = 0; i < word.size(); ++i) {
        char letter = c[ahead + i];
        if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
        if (letter != word[i]) return false;
    }
    return true;
}

std::uintmax_t LineStream::Offset() const { return cachePos == 0 ? filePos : filePos - cacheSize + cachePos; }

namespace {

// The reader's text steps, on the vector from a position on.
// Past blanks; whether something other than a line end follows.
bool SkipBlanks(Cursor& c) {
    while (IsBlank(c[0])) ++c.at;
    return !IsAssimpLineEnd(c[0]);
}

// Past the rest of the line and every CR and LF after it; whether anything
// but a NUL follows.
bool SkipLine(Cursor& c) {
    while (c[0] != '\r' && c[0] != '\n' && c[0] != '\0') ++c.at;
    while (c[0] == '\r' || c[0] == '\n') ++c.at;
    return c[0] != '\0';
}

void SkipBlanksAndLineEnds(Cursor& c) {
    while (IsBlank(c[0]) || c[0] == '\r' || c[0] == '\n') ++c.at;
}

// A word followed by a blank or line end, and past that character (not past
// a NUL).
bool Word(Cursor& c, std::string_view word) {
    for (std::size_t i = 0; i < word.size(); ++i)
        if (c[i] != word[i]) return false;
    const char after = c[word.size()];
    if (!IsBlank(after) && !IsAssimpLineEnd(after)) return false;
    c.at += word.size() + (after != '\0');
    return true;
}

// The same steps on the vector's front, erasing what they pass.
template <class Step>
auto OnFront(LineVector& line, Step step) {
    Cursor c{line};
    const auto result = step(c);
    line.Erase(c.at);
    return result;
}

bool SkipBlanks(LineVector& line) { return OnFront(line, [](Cursor& c) { return SkipBlanks(c); }); }
bool SkipLine(LineVector& line) { return OnFront(line, [](Cursor& c) { return SkipLine(c); }); }
void SkipBlanksAndLineEnds(LineVector& line) {
    OnFront(line, [](Cursor& c) {
        SkipBlanksAndLineEnds(c);
        return 0;
    });
}
bool Word(LineVector& line, std::string_view word) { return OnFront(line, [&](Cursor& c) { return Word(c, word); }); }

// A comment line goes (the reader then stands on what follows its line
// feed), unless it names a texture file: that one the reader takes for an
// element.
void SkipComment(LineVector& line) {
    Cursor c{line};
    if (!SkipBlanks(c) || !Word(c, "comment")) return;
    if (!SkipBlanks(c)) SkipLine(c);
    if (Word(c, "TextureFile")) return;
    SkipLine(c);
    line.Erase(c.at);
}

template <class Value, std::size_t N>
Value WordOf(LineVector& line, const std::pair<std::string_view, Value> (&words)[N], Value none) {
    for (const auto& [word, value] : words)
        if (Word(line, word)) return value;
    return none;
}

Type DataType(LineVector& line) {
    static const std::pair<std::string_view, Type> kTypes[] = {
        {"char", Type::Char},     {"int8", Type::Char},      {"uchar", Type::UChar},    {"uint8", Type::UChar},
        {"short", Type::Short},   {"int16", Type::Short},    {"ushort", Type::UShort},  {"uint16", Type::UShort},
        {"int32", Type::Int},     {"int", Type::Int},        {"uint32", Type::UInt},    {"uint", Type::UInt},
        {"float", Type::Float},   {"float32", Type::Float},  {"double64", Type::Double}, {"double", Type::Double},
        {"float64", Type::Double}};
    return WordOf(line, kTypes, Type::None);
}

// The property names the reader knows; it reads past a known one and its
// separator, and past the whole line for any other.
bool PropertyName(LineVector& line) {
    static constexpr std::string_view kNames[] = {
        "red",          "green",          "blue",          "alpha",          "vertex_index",  "vertex_indices",
        "texcoord",     "material_index", "ambient_red",   "ambient_green",  "ambient_blue",  "ambient_alpha",
        "diffuse_red",  "diffuse_green",  "diffuse_blue",  "diffuse_alpha",  "specular_red",  "specular_green",
        "specular_blue", "specular_alpha", "opacity",      "specular_power", "r",             "g",
        "b",            "u",              "s",             "tx",             "texture_u",     "v",
        "t",            "ty",             "texture_v",     "x",              "y",             "z",
        "nx",           "ny",             "nz"};
    for (std::string_view name : kNames)
        if (Word(line, name)) return true;
    return false;
}

bool ReadProperty(LineVector& line, Property& out) {
    if (!SkipBlanks(line) || !Word(line, "property") || !SkipBlanks(line)) return false;
    if (Word(line, "list")) {
        out.list = true;
        out.count = DataType(line);
        if (out.count == Type::None) {
            SkipLine(line);
            return false;
        }
        if (!SkipBlanks(line)) return false;
    }
    out.value = DataType(line);
    if (out.value == Type::None) {
        SkipLine(line);
        return false;
    }
    if (!SkipBlanks(line)) return false;
    if (!PropertyName(line)) SkipLine(line);
    SkipBlanksAndLineEnds(line);
    return true;
}

// An element line and the property lines after it. The reader takes a
// comment line for an element line too.
bool ReadElement(LineStream& stream, LineVector& line, Element& out) {
    if (!SkipBlanks(line)) return false;
    if (!Word(line, "element") && !Word(line, "comment")) return false;
    if (!SkipBlanks(line)) return false;
    static const std::pair<std::string_view, Kind> kKinds[] = {{"vertex", Kind::Vertex},     {"face", Kind::Face},
                                                              {"tristrips", Kind::TriStrip}, {"edge", Kind::Edge},
                                                              {"material", Kind::Material},  {"TextureFile", Kind::TextureFile}};
    out.kind = WordOf(line, kKinds, Kind::Other);
    if (!SkipBlanks(line)) return false;
    if (out.kind == Kind::TextureFile) {
        SkipBlanksAndLineEnds(line);
        return true;
    }
    Cursor count{line};
    out.occurrences = Digits(count);
    SkipBlanksAndLineEnds(line);
    for (;;) {
        stream.NextLine(line);
        SkipComment(line);
        Property property;
        if (!ReadProperty(line, property)) break;
        out.properties.push_back(property);
    }
    return true;
}

Form FormOf(LineVector& line) {
    SkipBlanksAndLineEnds(line);
    if (!Word(line, "format")) return Form::Unknown;
    if (Word(line, "ascii")) return Form::Text;
    constexpr std::string_view kBinary = "binary_";
    for (std::size_t i = 0; i < kBinary.size(); ++i)
        if (line.At(i) != kBinary[i]) return Form::Unknown;
    const char order = line.At(kBinary.size());
    return order == 'b' || order == 'B' ? Form::BinaryBig : Form::BinaryLittle;
}

} // namespace

void PassLine(LineVector& line) {
    SkipComment(line);
    SkipLine(line);
}

Header ReadHeader(LineStream& stream, LineVector& line) {
    Header header;
    LineVector first, second;
    stream.NextLine(first);
    if (first.Size() < 3 || !LowerIs(Cursor{first}, 0, "ply")) return header;
    stream.NextLine(second);
    header.form = FormOf(second);
    if (header.form == Form::Unknown) return header;

    stream.NextLine(line);
    while (line.Size() != 0) {
        const std::uintmax_t before = line.Version();
        SkipComment(line);
        Element element;
        if (ReadElement(stream, line, element)) {
            header.elements.push_back(std::move(element));
        } else if (Word(line, "end_header")) {
            break;
        } else if (!stream.NextLine(line) && line.Version() == before) {
            return header; // the file has ended and nothing moves: the reader spins here
        }
    }
    header.ended = true;
    if (header.form == Form::Text) {
        SkipBlanksAndLineEnds(line);
        stream.NextLine(line);
    }
    return header;
}

} // namespace scenefiles::ply
