// Binary FBX: Assimp's tokenizer checks a record's property length by adding
// it to a pointer, so that a length near 2^64 wraps round, passes the check
// and sends the reader past its buffer; it multiplies an array's count by
// its element size in 32 bits before comparing with the stored size, and it
// walks nested records recursively. Here the records are walked as the
// tokenizer walks them, every length in 64-bit arithmetic against what is
// left of its record, before Assimp sees the file.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "InputChecks.h"

namespace scenefiles {

namespace {

constexpr std::string_view kMagic = "Kaydara FBX Binary";
constexpr std::uint64_t kHeaderBytes = 27; // magic, 2 blanks, 0x1a, 0, version
constexpr std::uint32_t kFirst64BitVersion = 7500;

// Little-endian words read at any offset of the file, through a window.
class FileWords {
public:
    FileWords(const std::string& path, std::uint64_t size)
        : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)), size(size) {}
    ~FileWords() {
        if (fd >= 0) ::close(fd);
    }
    FileWords(const FileWords&) = delete;
    FileWords& operator=(const FileWords&) = delete;

    bool Open() const { return fd >= 0; }
    std::uint64_t Size() const { return size; }

    // The `bytes`-byte word (1, 4 or 8) at `at`, or nothing past the end.
    std::optional<std::uint64_t> Word(std::uint64_t at, unsigned bytes) {
        if (at > size || size - at < bytes) return std::nullopt;
        if (at < start || at + bytes > start + filled) {
            const ssize_t got = ::pread(fd, window.data(), window.size(), static_cast<off_t>(at));
            if (got < static_cast<ssize_t>(bytes)) return std::nullopt;
            start = at;
            filled = static_cast<std::uint64_t>(got);
        }
        std::uint64_t value = 0;
        for (unsigned i = 0; i < bytes; ++i)
            value |= std::uint64_t(window[at - start + i]) << (8 * i);
        return value;
    }

private:
    int fd;
    std::uint64_t size;
    std::array<unsigned char, 1 << 16> window{};
    std::uint64_t start = 0, filled = 0;
};

class RecordWalk {
public:
    RecordWalk(FileWords& words, bool is64) : words(words), wordBytes(is64 ? 8 : 4) {}

    // The records from `cursor` up to `end`, as the file's top level holds
    // them: a record whose end offset is 0 ends the walk.
    std::string TopLevel(std::uint64_t cursor, std::uint64_t end) {
        while (cursor < end) {
            bool last = false;
            if (std::string reason = Record(cursor, end, 0, last); !reason.empty()) return reason;
            if (last) break;
        }
        return "";
    }

private:
    // One record at `cursor` inside [.., end): its header, its properties,
    // its nested records and their closing blank record. `last` tells that
    // the record was the null record (end offset 0), of which the reader
    // takes only the first word.
    std::string Record(std::uint64_t& cursor, std::uint64_t end, std::size_t depth, bool& last) {
        if (depth > kMaxNodeDepth) return "nests records more than " + std::to_string(kMaxNodeDepth) + " deep";
        const auto endOffset = Take(cursor, end, wordBytes);
        if (!endOffset) return "ends inside a record header";
        if (*endOffset == 0) {
            last = true;
            return "";
        }
        if (*endOffset > words.Size() || *endOffset < cursor) return "has a record whose end lies outside the file";
        const auto propertyCount = Take(cursor, end, wordBytes);
        const auto propertyBytes = Take(cursor, end, wordBytes);
        const auto nameBytes = Take(cursor, end, 1);
        if (!propertyCount || !propertyBytes || !nameBytes || end - cursor < *nameBytes)
            return "ends inside a record header";
        cursor += *nameBytes;
        if (*propertyBytes > end - cursor) return "has a record whose properties reach past its end";
        const std::uint64_t propertiesEnd = cursor + *propertyBytes;
        for (std::uint64_t p = 0; p < *propertyCount; ++p)
            if (std::string reason = Property(cursor, propertiesEnd); !reason.empty()) return reason;
        if (cursor != propertiesEnd) return "has a record whose properties do not fill their length";

        const std::uint64_t sentinel = 3 * wordBytes + 1;
        if (cursor < *endOffset) {
            if (*endOffset - cursor < sentinel) return "has a record without room for its closing record";
            const std::uint64_t nestedEnd = *endOffset - sentinel;
            while (cursor < nestedEnd) {
                bool ignored = false; // nested null records are stepped over word by word
                if (std::string reason = Record(cursor, nestedEnd, depth + 1, ignored); !reason.empty()) return reason;
            }
            cursor += sentinel;
        }
        return "";
    }

    // One property: its type code and its value, inside [.., end).
    std::string Property(std::uint64_t& cursor, std::uint64_t end) {
        const auto type = Take(cursor, end, 1);
        if (!type) return "has a record whose properties reach past its end";
        std::uint64_t valueBytes = 0;
        switch (static_cast<char>(*type)) {
        case 'C':
            valueBytes = 1;
            break;
        case 'Y':
            valueBytes = 2;
            break;
        case 'I':
        case 'F':
            valueBytes = 4;
            break;
        case 'D':
        case 'L':
            valueBytes = 8;
            break;
        case 'R':
        case 'S': {
            const auto length = Take(cursor, end, 4);
            if (!length) return "has a record whose properties reach past its end";
            valueBytes = *length;
            break;
        }
        case 'b':
            cursor = end;
            return "";
        case 'f':
        case 'i':
        case 'd':
        case 'l':
        case 'c': {
            const auto count = Take(cursor, end, 4);
            const auto encoding = Take(cursor, end, 4);
            const auto stored = Take(cursor, end, 4);
            if (!count || !encoding || !stored) return "has a record whose properties reach past its end";
            const char code = static_cast<char>(*type);
            const std::uint64_t elementBytes = code == 'c' ? 1 : (code == 'f' || code == 'i') ? 4 : 8;
            if (*encoding > 1) return "has an array of an unknown encoding";
            if (*encoding == 0 && *count * elementBytes != *stored)
                return "has an array whose stored size is not its count times its element size";
            valueBytes = *stored;
            break;
        }
        default:
            return "has a property of an unknown type";
        }
        if (valueBytes > end - cursor) return "has a record whose properties reach past its end";
        cursor += valueBytes;
        return "";
    }

    std::optional<std::uint64_t> Take(std::uint64_t& cursor, std::uint64_t end, unsigned bytes) {
        if (cursor > end || end - cursor < bytes) return std::nullopt;
        const auto value = words.Word(cursor, bytes);
        if (value) cursor += bytes;
        return value;
    }

    FileWords& words;
    unsigned wordBytes;
};

} // namespace

std::string CheckFbxBinary(const InputFile& file) {
    if (file.head.substr(0, kMagic.size()) != kMagic) return "";
    const std::string refused = "the binary FBX file ";
    FileWords words(file.path, file.size);
    if (!words.Open()) return ""; // the reader says why it cannot open it
    const auto version = words.Word(23, 4);
    if (!version) return refused + "ends inside its header";
    RecordWalk walk(words, *version >= kFirst64BitVersion);
    if (std::string reason = walk.TopLevel(kHeaderBytes, file.size); !reason.empty()) return refused + reason;
    return "";
}

} // namespace scenefiles
