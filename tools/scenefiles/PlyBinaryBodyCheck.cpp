// A binary PLY body as Assimp's reader walks it: from the first byte after
// the header's line (one line feed there is passed over, for a header that
// ends in CR LF), value by value, each of its type's size, in the file's
// byte order. A list's count sizes an array before any of its values is
// read, so a count whose values would reach past the file is refused here;
// where a value itself reaches past the file, the reader fails by itself.
#include <cstdint>
#include <fstream>
#include <vector>

#include "PlyBodyChecks.h"

namespace scenefiles::ply {

namespace {

// Reads forward through a file in blocks.
class ForwardReader {
public:
    ForwardReader(const std::string& path, std::uintmax_t size) : file(path, std::ios::binary), size(size) {}

    // `count` bytes at `offset` (within the file) into `out`.
    bool Read(std::uintmax_t offset, unsigned count, unsigned char* out) {
        for (unsigned i = 0; i < count; ++i) {
            const std::uintmax_t at = offset + i;
            if (at < start || at >= start + block.size()) {
                const std::size_t length = static_cast<std::size_t>(std::min<std::uintmax_t>(kBlock, size - at));
                block.resize(length);
                file.clear();
                file.seekg(static_cast<std::streamoff>(at));
                if (!file.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(length))) return false;
                start = at;
            }
            out[i] = block[static_cast<std::size_t>(at - start)];
        }
        return true;
    }

private:
    static constexpr std::uintmax_t kBlock = 1 << 16;
    std::ifstream file;
    std::uintmax_t size;
    std::vector<unsigned char> block;
    std::uintmax_t start = 0;
};

// A count of an integer type as the reader turns it into an unsigned int.
std::uint32_t CountOf(const unsigned char* bytes, Type type, bool bigEndian) {
    const unsigned width = Bytes(type);
    std::uint32_t raw = 0;
    for (unsigned i = 0; i < width; ++i) raw |= std::uint32_t(bytes[bigEndian ? width - 1 - i : i]) << (8 * i);
    switch (type) {
    case Type::Char: return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(raw)));
    case Type::Short: return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(raw)));
    default: return raw;
    }
}

} // namespace

std::string CheckBinaryBody(const std::string& path, const LineStream& stream, const Header& header) {
    const std::uintmax_t size = stream.FileSize();
    const bool bigEndian = header.form == Form::BinaryBig;
    ForwardReader reader(path, size);
    std::uintmax_t at = stream.Offset();
    unsigned char bytes[4] = {};
    if (at < size && reader.Read(at, 1, bytes) && bytes[0] == '\n') ++at;

    for (const Element& element : header.elements) {
        bool hasList = false;
        std::uintmax_t fixed = 0;
        for (const Property& property : element.properties) {
            hasList = hasList || property.list;
            fixed += Bytes(property.value);
        }
        if (!hasList) { // every instance the same size
            if (fixed != 0 && element.occurrences > (size - at) / fixed) return "";
            at += element.occurrences * fixed;
            continue;
        }
        for (std::uint32_t i = 0; i < element.occurrences; ++i) {
            for (const Property& property : element.properties) {
                if (!property.list) {
                    if (Bytes(property.value) > size - at) return ""; // the reader fails there by itself
                    at += Bytes(property.value);
                    continue;
                }
                const unsigned width = Bytes(property.count);
                if (width > size - at) return "";
                if (!reader.Read(at, width, bytes)) return "the PLY file could not be read";
                at += width;
                const std::uint32_t count = CountOf(bytes, property.count, bigEndian);
                if (std::uintmax_t(count) * Bytes(property.value) > size - at)
                    return "a list of the PLY file asks for more values than the file holds (" + std::to_string(count) +
                           " at byte " + std::to_string(at - width) + ")";
                at += std::uintmax_t(count) * Bytes(property.value);
            }
        }
    }
    return "";
}

} // namespace scenefiles::ply
