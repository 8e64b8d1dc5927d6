/*
 * Writes the scene's meshes one after another as OBJ objects, each with its v, vt and vn lines
 * ahead of the faces that use them. Positions, UVs and normals are welded separately within a
 * mesh, so a face corner carries up to three indices. OBJ numbers each list through the whole
 * file, so running totals pass from mesh to mesh. Node transforms are not applied.
 */
#include "scenefiles/ObjWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "TextOutput.h"
#include "scenefiles/ExactWelder.h"

namespace scenefiles {

namespace {

struct PositionColor {
    float x, y, z, r, g, b;
};

struct Pair {
    float u, v;
};

// One line of a tag and its numbers.
template <class... Floats> void Line(TextOutput& out, const char* tag, Floats... values) {
    out.Put(tag);
    ((out.Put(' '), out.Number(values)), ...);
    out.Put('\n');
}

void WriteMesh(const aiMesh& mesh, TextOutput& out, std::size_t (&base)[3]) {
    const bool colors = mesh.mColors[0] != nullptr, uvs = mesh.mTextureCoords[0] != nullptr, normals = mesh.mNormals != nullptr;
    ExactWelder<PositionColor> positionWeld(mesh.mNumVertices);
    ExactWelder<Pair> uvWeld(uvs ? mesh.mNumVertices : 0);
    ExactWelder<aiVector3D> normalWeld(normals ? mesh.mNumVertices : 0);
    std::vector<std::uint32_t> p(mesh.mNumVertices), t(uvs ? mesh.mNumVertices : 0), n(normals ? mesh.mNumVertices : 0);
    for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
        const aiVector3D& q = mesh.mVertices[v];
        const aiColor4D c = colors ? mesh.mColors[0][v] : aiColor4D(0, 0, 0, 0);
        // A v line holds position and colour together, so both form the key: vertices at one place
        // with different colours stay apart. Without colours the zeros leave the position to
        // decide.
        p[v] = positionWeld.Index({q.x, q.y, q.z, c.r, c.g, c.b});
        if (uvs) t[v] = uvWeld.Index({mesh.mTextureCoords[0][v].x, mesh.mTextureCoords[0][v].y});
        if (normals) n[v] = normalWeld.Index(mesh.mNormals[v]);
    }
    out.Put("o ");
    // Blanks and control characters would split the name or its line. The cast keeps UTF-8 bytes,
    // negative where char is signed, from counting as such.
    for (const char* c = mesh.mName.C_Str(); *c != 0; ++c) out.Put(static_cast<unsigned char>(*c) <= ' ' ? '_' : *c);
    out.Put('\n');
    for (const PositionColor& q : positionWeld.Values()) {
        if (colors)
            Line(out, "v", q.x, q.y, q.z, q.r, q.g, q.b);
        else
            Line(out, "v", q.x, q.y, q.z);
    }
    for (const Pair& uv : uvWeld.Values())
        Line(out, "vt", uv.u, uv.v);
    for (const aiVector3D& normal : normalWeld.Values())
        Line(out, "vn", normal.x, normal.y, normal.z);
    // Readers that go by smoothing groups (Blender's among them) shade faces
    // outside every group flat and set the file's normals aside: with normals,
    // every face is in one group, so the normals count as written.
    out.Put(normals ? "s 1\n" : "s off\n");
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        out.Put('f');
        for (unsigned k = 0; k < mesh.mFaces[f].mNumIndices; ++k) {
            const unsigned v = mesh.mFaces[f].mIndices[k];
            out.Put(' ');
            // OBJ counts from 1: after 8 earlier positions, p[v] = 0 is written as 9.
            out.Index(base[0] + p[v] + 1);
            // A corner comes out as p, p/t, p//n or p/t/n; the doubled slash marks the missing UV.
            if (uvs || normals) out.Put('/');
            if (uvs) out.Index(base[1] + t[v] + 1);
            if (normals) {
                out.Put('/');
                out.Index(base[2] + n[v] + 1);
            }
        }
        out.Put('\n');
    }
    // Advanced only after the faces, and by the welded counts, since those are the lines written.
    base[0] += positionWeld.Values().size();
    base[1] += uvWeld.Values().size();
    base[2] += normalWeld.Values().size();
}

} // namespace

std::string WriteObj(const aiScene& scene, const std::string& path) {
    errno = 0;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return std::strerror(errno);
    TextOutput out(file.get());
    out.Put("# written by the Quorvel scene writer\n");
    std::size_t base[3] = {0, 0, 0}; // positions, UVs and normals written so far
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) WriteMesh(*scene.mMeshes[m], out, base);
    if (!out.Flush()) return std::strerror(out.Error());
    errno = 0;
    // Buffered bytes can fail as late as here; EIO stands in for an unset errno.
    if (std::fflush(file.get()) != 0) return std::strerror(errno != 0 ? errno : EIO);
    return "";
}

} // namespace scenefiles
