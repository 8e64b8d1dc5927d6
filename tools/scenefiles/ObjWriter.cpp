#include "scenefiles/ObjWriter.h"

#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <memory>
#include <vector>

#include <assimp/fast_atof.h>

#include "scenefiles/ExactWelder.h"

namespace scenefiles {

namespace {

struct PositionColor {
    float x, y, z, r, g, b;
};

struct Pair {
    float u, v;
};

// What Assimp's number reader throws at a text that is none.
struct NotANumber {
    template <class... Parts> explicit NotANumber(Parts&&...) {}
};

// Every text tried here reads back as the same float with a correctly
// rounding reader; Assimp's reader (which adds the fraction in float and
// scales by a float power of ten) may read some of them a unit off. The
// first text both read alike is taken, the shortest if none is.
char* ExactText(float value, char* text, std::size_t size) {
    char* shortest = std::to_chars(text, text + size - 1, value).ptr;
    if (!std::isfinite(value)) return shortest;
    const auto readsBack = [&](char* end) {
        *end = 0;
        float read = 0.0f;
        try {
            Assimp::fast_atoreal_move<float, NotANumber>(text, read);
        } catch (const NotANumber&) {
            return false;
        }
        return std::memcmp(&read, &value, sizeof value) == 0;
    };
    if (readsBack(shortest)) return shortest;
    for (int digits = 9; digits <= 17; ++digits) {
        const auto result = std::to_chars(text, text + size - 1, value, std::chars_format::general, digits);
        if (result.ec == std::errc() && readsBack(result.ptr)) return result.ptr;
    }
    for (int decimals = 6; decimals <= 15; ++decimals) {
        const auto result = std::to_chars(text, text + size - 1, value, std::chars_format::fixed, decimals);
        if (result.ec == std::errc() && readsBack(result.ptr)) return result.ptr;
    }
    return std::to_chars(text, text + size - 1, value).ptr;
}

// Buffered text output.
class Text {
public:
    explicit Text(std::FILE* file) : file(file) {}
    void Put(const char* text) {
        for (; *text != 0; ++text) Put(*text);
    }
    void Put(char c) {
        if (buffer.size() >= kFlush) Flush();
        buffer.push_back(c);
    }
    void Number(float value) {
        char digits[64];
        char* end = ExactText(value, digits, sizeof digits);
        buffer.insert(buffer.end(), digits, end);
    }
    void Index(std::size_t value) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        buffer.insert(buffer.end(), digits, end);
    }
    template <class... Floats> void Line(const char* tag, Floats... values) {
        Put(tag);
        ((Put(' '), Number(values)), ...);
        Put('\n');
    }
    bool Flush() {
        if (ok && std::fwrite(buffer.data(), 1, buffer.size(), file) != buffer.size()) {
            ok = false;
            error = errno != 0 ? errno : EIO;
        }
        buffer.clear();
        return ok;
    }
    // The first write's errno, 0 while all went well.
    int Error() const noexcept { return error; }

private:
    static constexpr std::size_t kFlush = 1 << 16;
    std::FILE* file;
    std::vector<char> buffer;
    bool ok = true;
    int error = 0;
};

void WriteMesh(const aiMesh& mesh, Text& out, std::size_t (&base)[3]) {
    const bool colors = mesh.mColors[0] != nullptr, uvs = mesh.mTextureCoords[0] != nullptr, normals = mesh.mNormals != nullptr;
    ExactWelder<PositionColor> positionWeld(mesh.mNumVertices);
    ExactWelder<Pair> uvWeld(uvs ? mesh.mNumVertices : 0);
    ExactWelder<aiVector3D> normalWeld(normals ? mesh.mNumVertices : 0);
    std::vector<std::uint32_t> p(mesh.mNumVertices), t(uvs ? mesh.mNumVertices : 0), n(normals ? mesh.mNumVertices : 0);
    for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
        const aiVector3D& q = mesh.mVertices[v];
        const aiColor4D c = colors ? mesh.mColors[0][v] : aiColor4D(0, 0, 0, 0);
        p[v] = positionWeld.Index({q.x, q.y, q.z, c.r, c.g, c.b});
        if (uvs) t[v] = uvWeld.Index({mesh.mTextureCoords[0][v].x, mesh.mTextureCoords[0][v].y});
        if (normals) n[v] = normalWeld.Index(mesh.mNormals[v]);
    }
    out.Put("o ");
    for (const char* c = mesh.mName.C_Str(); *c != 0; ++c) out.Put(static_cast<unsigned char>(*c) <= ' ' ? '_' : *c);
    out.Put('\n');
    for (const PositionColor& q : positionWeld.Values()) {
        if (colors)
            out.Line("v", q.x, q.y, q.z, q.r, q.g, q.b);
        else
            out.Line("v", q.x, q.y, q.z);
    }
    for (const Pair& uv : uvWeld.Values()) out.Line("vt", uv.u, uv.v);
    for (const aiVector3D& normal : normalWeld.Values()) out.Line("vn", normal.x, normal.y, normal.z);
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        out.Put('f');
        for (unsigned k = 0; k < mesh.mFaces[f].mNumIndices; ++k) {
            const unsigned v = mesh.mFaces[f].mIndices[k];
            out.Put(' ');
            out.Index(base[0] + p[v] + 1);
            if (uvs || normals) out.Put('/');
            if (uvs) out.Index(base[1] + t[v] + 1);
            if (normals) {
                out.Put('/');
                out.Index(base[2] + n[v] + 1);
            }
        }
        out.Put('\n');
    }
    base[0] += positionWeld.Values().size();
    base[1] += uvWeld.Values().size();
    base[2] += normalWeld.Values().size();
}

} // namespace

std::string WriteObj(const aiScene& scene, const std::string& path) {
    errno = 0;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return std::strerror(errno);
    Text out(file.get());
    out.Put("# written by the Quorvel scene writer\n");
    std::size_t base[3] = {0, 0, 0}; // positions, UVs and normals written so far
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) WriteMesh(*scene.mMeshes[m], out, base);
    if (!out.Flush()) return std::strerror(out.Error());
    errno = 0;
    if (std::fflush(file.get()) != 0) return std::strerror(errno != 0 ? errno : EIO);
    return "";
}

} // namespace scenefiles
