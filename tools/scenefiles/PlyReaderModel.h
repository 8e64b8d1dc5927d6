#pragma once

// How Assimp's PLY reader sees a file, for the checks that must know what it
// will do with it. Its stream hands out lines, in blocks of 1 MiB, into one
// byte vector that it never clears: behind the current line and its line
// feed stay the bytes of earlier, longer lines, and the header parser erases
// words from the vector's front as it reads them. After a comment line, or a
// line of the body with fewer values than its element has properties, the
// reader goes on into those stale bytes. A hostile file can place words and
// counts there that no plain reading of its lines shows, so this model
// follows the reader's walk byte for byte.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace scenefiles::ply {

enum class Type : unsigned char { None, Char, UChar, Short, UShort, Int, UInt, Float, Double };

// The bytes a value of the type takes in a binary file.
unsigned Bytes(Type type);

enum class Kind : unsigned char { Other, Vertex, Face, TriStrip, Edge, Material, TextureFile };

struct Property {
    bool list = false;
    Type count = Type::None; // a list's count
    Type value = Type::None;
};

struct Element {
    Kind kind = Kind::Other;
    std::uint32_t occurrences = 0;
    std::vector<Property> properties;
};

enum class Form { NotPly, Unknown, Text, BinaryLittle, BinaryBig };

// A vector the reader reads lines into, with the erasing of its front in
// constant time.
class LineVector {
public:
    // Byte `at` from the front; '\0' past the end.
    char At(std::size_t at) const { return at < Size() ? data[front + at] : '\0'; }
    std::size_t Size() const { return data.size() - front; }
    void Erase(std::size_t count) {
        if (count == 0) return;
        front += count < Size() ? count : Size();
        ++version;
    }
    void Set(std::size_t at, char c) {
        data[front + at] = c;
        ++version;
    }
    void Write(std::size_t at, const char* bytes, std::size_t count) {
        if (count == 0) return;
        std::memcpy(data.data() + front + at, bytes, count);
        ++version;
    }
    // As the vector's resize: new bytes are zero, bytes cut off are gone.
    void Resize(std::size_t count);
    // Changes with every change of the bytes or the size.
    std::uintmax_t Version() const { return version; }

private:
    std::vector<char> data;
    std::size_t front = 0;
    std::uintmax_t version = 0;
};

// A position on a vector, moved as the reader moves its pointer.
struct Cursor {
    const LineVector& line;
    std::size_t at = 0;
    char operator[](std::size_t ahead) const { return line.At(at + ahead); }
};

// Whether `word` (lower case) stands `ahead` of the cursor, in any case.
bool LowerIs(const Cursor& c, std::size_t ahead, std::string_view word);

// Past the digits at the cursor, and their value in an unsigned int as the
// reader counts it: wrapping round past 2^32.
std::uint32_t Digits(Cursor& c);

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The reader's stream.
class LineStream {
public:
    LineStream(const std::string& path, std::uintmax_t size);

    // The next line into `line`, as the reader's stream gives it: false at
    // the end of the file, where the vector keeps what it held (and a last
    // line without a line end has been copied in without one).
    bool NextLine(LineVector& line);

    // Where in the file the stream stands: the first byte it has not given out.
    std::uintmax_t Offset() const;
    std::uintmax_t FileSize() const { return size; }

private:
    bool ReadBlock();

    std::ifstream file;
    std::uintmax_t size;
    std::vector<char> cache;
    std::size_t cacheSize;
    std::size_t cachePos = 0;
    std::uintmax_t filePos = 0;
};

struct Header {
    Form form = Form::NotPly;
    bool ended = false; // the reader found its end; otherwise it loops for ever
    std::vector<Element> elements;
};

// Reads the header as Assimp does, leaving the stream where the reader's
// walk of the body starts: for text, with the first line of the body in
// `line`.
Header ReadHeader(LineStream& stream, LineVector& line);

// As the reader passes over a line of an element it does not read: a
// comment first, then the line.
void PassLine(LineVector& line);

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

} // namespace scenefiles::ply
