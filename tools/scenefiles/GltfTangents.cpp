/*
 * Adds tangents to a glTF file that is already on disk: it is read back, changed in memory and
 * written again. AddGltfTangents picks the route: PatchBinary takes a GLB apart into its JSON and
 * binary chunks, PatchJson reads the text and the buffer file it names. Both hand the parsed
 * document and the buffer's bytes to Patch, which extends the two together, and then write over
 * what they read. Failures travel back as text, and exceptions become text at the top.
 */
#include "GltfTangents.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

namespace scenefiles {

namespace {

using Bytes = std::vector<char>;
using nlohmann::json;

constexpr std::uint32_t kGlbMagic = 0x46546C67u, kJsonChunk = 0x4E4F534Au, kBinChunk = 0x004E4942u;
constexpr unsigned kFloat = 5126, kArrayBuffer = 34962;

// An empty file counts as read; false means the file did not open or the stream broke while
// reading.
bool ReadAll(const std::string& path, Bytes& bytes) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad() && in.is_open();
}

// "" or the system's reason the file could not be written.
std::string WriteAll(const std::string& path, const Bytes& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return std::strerror(errno);
    // Cleared so that a failure below that sets no errno is reported as EIO, not as some older
    // error.
    errno = 0;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The flush stands first so that it runs even after a short write; fclose runs in either case,
    // and its own error counts only if nothing failed before.
    ok = std::fflush(file) == 0 && ok;
    int error = ok ? 0 : (errno != 0 ? errno : EIO);
    if (std::fclose(file) != 0 && error == 0) error = errno != 0 ? errno : EIO;
    return error == 0 ? "" : std::strerror(error);
}

// Little-endian: the bytes 67 6C 54 46 give 0x46546C67. The caller must have checked that four
// bytes exist at that place.
std::uint32_t Word(const Bytes& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (unsigned k = 0; k < 4; ++k) v |= std::uint32_t(static_cast<unsigned char>(bytes[at + k])) << (8 * k);
    return v;
}

void PutWord(Bytes& bytes, std::uint32_t v) {
    for (unsigned k = 0; k < 4; ++k) bytes.push_back(static_cast<char>((v >> (8 * k)) & 0xFFu));
}

void Pad(Bytes& bytes, char fill) {
    while (bytes.size() % 4 != 0) bytes.push_back(fill);
}

// Appends the tangents to buffer 0 (held in bin) and points the primitives at them.
std::string Patch(json& document, Bytes& bin, const std::vector<std::vector<float>>& tangents) {
    json& meshes = document["meshes"];
    if (!meshes.is_array() || meshes.size() != tangents.size()) return "the written glTF file has other meshes than expected";
    for (std::size_t i = 0; i < tangents.size(); ++i) {
        if (tangents[i].empty()) continue;
        json& attributes = meshes[i]["primitives"][0]["attributes"];
        const std::size_t count = tangents[i].size() / 4;
        // This reference is good only until the push_back on the accessors below, which may move
        // them; attributes lies in the meshes and stays valid. 96 floats make 24 tangents, so the
        // positions must count 24 too.
        const json& position = document["accessors"][attributes["POSITION"].get<std::size_t>()];
        if (position["count"].get<std::size_t>() != count)
            return "the exporter changed the vertices of mesh " + std::to_string(i) + ", so its tangents cannot be added";
        // Float data must start at a multiple of 4: a buffer of 10 bytes grows to 12, and the
        // tangents of 3 vertices then take bytes 12 to 59.
        Pad(bin, 0);
        const std::size_t offset = bin.size();
        const std::size_t length = tangents[i].size() * sizeof(float);
        bin.resize(offset + length);
        std::memcpy(bin.data() + offset, tangents[i].data(), length);
        document["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", length}, {"target", kArrayBuffer}});
        document["accessors"].push_back({{"bufferView", document["bufferViews"].size() - 1},
                                         {"componentType", kFloat},
                                         {"count", count},
                                         {"type", "VEC4"}});
        attributes["TANGENT"] = document["accessors"].size() - 1;
    }
    document["buffers"][0]["byteLength"] = bin.size();
    return "";
}

std::string PatchBinary(const std::string& path, const std::vector<std::vector<float>>& tangents) {
    Bytes file;
    // 28 bytes are the 12-byte file header and two 8-byte chunk headers, the least that the reads
    // below need.
    if (!ReadAll(path, file) || file.size() < 28 || Word(file, 0) != kGlbMagic) return "the written file cannot be read back";
    const std::size_t jsonLength = Word(file, 12);
    if (Word(file, 16) != kJsonChunk || 20 + jsonLength + 8 > file.size()) return "the written file cannot be read back";
    const std::size_t binAt = 20 + jsonLength;
    const std::size_t binLength = Word(file, binAt);
    if (Word(file, binAt + 4) != kBinChunk || binAt + 8 + binLength > file.size()) return "the written file cannot be read back";
    json document = json::parse(file.begin() + 20, file.begin() + 20 + jsonLength);
    Bytes bin(file.begin() + binAt + 8, file.begin() + binAt + 8 + binLength);
    if (std::string error = Patch(document, bin, tangents); !error.empty()) return error;
    // The JSON is padded with spaces, which a parser skips, and the buffer with zeros, as GLB
    // chunks end on multiples of 4. The lengths are taken after that.
    Pad(bin, 0);
    const std::string text = document.dump();
    Bytes jsonChunk(text.begin(), text.end());
    Pad(jsonChunk, ' ');
    Bytes out;
    PutWord(out, kGlbMagic);
    PutWord(out, 2);
    PutWord(out, static_cast<std::uint32_t>(12 + 8 + jsonChunk.size() + 8 + bin.size()));
    PutWord(out, static_cast<std::uint32_t>(jsonChunk.size()));
    PutWord(out, kJsonChunk);
    out.insert(out.end(), jsonChunk.begin(), jsonChunk.end());
    PutWord(out, static_cast<std::uint32_t>(bin.size()));
    PutWord(out, kBinChunk);
    out.insert(out.end(), bin.begin(), bin.end());
    return WriteAll(path, out);
}

std::string PatchJson(const std::string& path, const std::vector<std::vector<float>>& tangents) {
    Bytes file;
    if (!ReadAll(path, file)) return "the written file cannot be read back";
    json document = json::parse(file.begin(), file.end());
    const std::string uri = document["buffers"][0]["uri"].get<std::string>();
    if (uri.rfind("data:", 0) == 0 || uri.find('/') != std::string::npos) return "the written glTF file has no buffer file beside it";
    const std::string binPath = (std::filesystem::path(path).parent_path() / uri).string();
    Bytes bin;
    if (!ReadAll(binPath, bin)) return "the written buffer cannot be read back";
    if (std::string error = Patch(document, bin, tangents); !error.empty()) return error;
    const std::string text = document.dump(2);
    // The buffer goes first: if it cannot be written, the document is left untouched and does not
    // point at tangents that are not there.
    if (std::string error = WriteAll(binPath, bin); !error.empty()) return error;
    return WriteAll(path, Bytes(text.begin(), text.end()));
}

} // namespace

std::string AddGltfTangents(const std::string& path, TangentPatch kind, const std::vector<std::vector<float>>& tangents) {
    bool any = false;
    for (const auto& t : tangents) any = any || !t.empty();
    if (!any || kind == TangentPatch::kNone) return "";
    try {
        return kind == TangentPatch::kGltfBinary ? PatchBinary(path, tangents) : PatchJson(path, tangents);
    } catch (const std::exception& e) { // the exporter's own file, but still: no crash on surprises
        return std::string("the tangents cannot be added: ") + e.what();
    }
}

} // namespace scenefiles
