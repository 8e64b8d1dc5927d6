/*
 * Streams an Assimp scene into a COLLADA file in document order. WriteCollada refuses a scene
 * without a root, opens the file, writes a geometry for each mesh that has faces and vertices,
 * then walks the node tree, whose nodes refer to those geometries by id. The list of mesh ids
 * links the two passes, so the geometries have to come first. One Ids object serves both, which
 * keeps mesh and node ids apart. Failures travel back as strings, with an empty one for no error.
 */
#include "ColladaWriter.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "TextOutput.h"
#include "Utf8Text.h"

namespace scenefiles {

using namespace QuorvelC_SDK_106;

namespace {

const wchar_t* const kWriting = L"Writing";

// Text for an attribute value or element: markup characters escaped,
// control characters (which XML 1.0 does not allow) as '_'.
void PutEscaped(TextOutput& out, std::string_view name) {
    for (char c : ValidUtf8(name)) {
        switch (c) {
        case '&':
            out.Put("&amp;");
            break;
        case '<':
            out.Put("&lt;");
            break;
        case '>':
            out.Put("&gt;");
            break;
        case '"':
            out.Put("&quot;");
            break;
        default:
            // Without the cast, bytes of multi-byte UTF-8 characters would be negative where char
            // is signed, compare below 0x20 and be lost as '_'.
            out.Put(static_cast<unsigned char>(c) < 0x20 ? '_' : c);
        }
    }
}

// Readers name things by their ids (Assimp by default) or by their names
// (Blender): ids are made from the names, as XML allows ids to be, and kept
// unique.
class Ids {
public:
    // Names that differ can end up as the same id, so uniqueness is settled after the replacement:
    // "My Box" gives "My_Box", and a later "My_Box" gives "My_Box-2".
    std::string Make(std::string_view name, std::string_view fallback) {
        std::string id;
        for (char c : ValidUtf8(name)) {
            const auto u = static_cast<unsigned char>(c);
            const bool allowed = u >= 0x80 || std::isalnum(u) || c == '_' || c == '-' || c == '.';
            id += allowed ? c : '_';
        }
        if (id.empty()) id = fallback;
        // An XML id may not start with a digit, '-' or '.', so "3rd" becomes "_3rd".
        if (std::isdigit(static_cast<unsigned char>(id[0])) || id[0] == '-' || id[0] == '.') id = "_" + id;
        std::string unique = id;
        // Each suffixed candidate goes through the set as well, so it cannot clash with a name
        // that already ended in "-2".
        for (unsigned k = 2; !used.insert(unique).second; ++k)
            unique = id + "-" + std::to_string(k);
        return unique;
    }

private:
    std::set<std::string> used;
};

// One <source> of `width` floats per vertex, get(v, k) giving component k.
template <class Get>
void PutSource(TextOutput& out, const std::string& id, std::size_t count, const char* const* params, unsigned width,
               Get get) {
    out.Put("        <source id=\"");
    out.Put(id);
    out.Put("\">\n          <float_array id=\"");
    out.Put(id);
    out.Put("-array\" count=\"");
    // This count is of single floats, while the accessor below counts vertices: 8 vertices of
    // width 3 give 24 here, then count 8 and stride 3.
    out.Index(count * width);
    out.Put("\">");
    for (std::size_t v = 0; v < count; ++v)
        for (unsigned k = 0; k < width; ++k) {
            out.Put(v == 0 && k == 0 ? "" : " ");
            out.Number(get(v, k));
        }
    out.Put("</float_array>\n          <technique_common>\n            <accessor source=\"#");
    out.Put(id);
    out.Put("-array\" count=\"");
    out.Index(count);
    out.Put("\" stride=\"");
    out.Index(width);
    out.Put("\">\n");
    for (unsigned k = 0; k < width; ++k) {
        out.Put("              <param name=\"");
        out.Put(params[k]);
        out.Put("\" type=\"float\"/>\n");
    }
    out.Put("            </accessor>\n          </technique_common>\n        </source>\n");
}

// Every input has offset 0, so one index in <p> picks the position, normal, UV and colour of a
// vertex together.
void PutInput(TextOutput& out, const char* semantic, const std::string& source, bool set) {
    out.Put("          <input semantic=\"");
    out.Put(semantic);
    out.Put("\" source=\"#");
    out.Put(source);
    out.Put(set ? "\" offset=\"0\" set=\"0\"/>\n" : "\" offset=\"0\"/>\n");
}

// The geometry of one mesh; false (with the reason) for anything but triangles.
std::string PutGeometry(TextOutput& out, const aiMesh& mesh, unsigned m, const std::string& id) {
    const std::size_t n = mesh.mNumVertices;
    // All faces are checked before the first output, so a refused mesh leaves no half-written
    // geometry element, and the index loop at the end can read three corners of each face without
    // further tests.
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        if (face.mNumIndices != 3)
            return "mesh " + std::to_string(m) + " has a face of " + std::to_string(face.mNumIndices) +
                   " corners; COLLADA output takes triangles";
        for (unsigned k = 0; k < 3; ++k)
            if (face.mIndices[k] >= n) return "mesh " + std::to_string(m) + " has a face past its vertices";
    }
    static const char* const xyz[] = {"X", "Y", "Z"};
    static const char* const st[] = {"S", "T"};
    static const char* const rgba[] = {"R", "G", "B", "A"};
    out.Put("    <geometry id=\"");
    out.Put(id);
    out.Put("\" name=\"");
    PutEscaped(out, mesh.mName.C_Str());
    out.Put("\">\n      <mesh>\n");
    PutSource(out, id + "-positions", n, xyz, 3, [&](std::size_t v, unsigned k) { return mesh.mVertices[v][k]; });
    if (mesh.mNormals != nullptr)
        PutSource(out, id + "-normals", n, xyz, 3, [&](std::size_t v, unsigned k) { return mesh.mNormals[v][k]; });
    // Assimp keeps three components per texture coordinate; only the first two are written, as S
    // and T.
    if (mesh.mTextureCoords[0] != nullptr)
        PutSource(out, id + "-uvs", n, st, 2, [&](std::size_t v, unsigned k) { return mesh.mTextureCoords[0][v][k]; });
    if (mesh.mColors[0] != nullptr)
        PutSource(out, id + "-colors", n, rgba, 4, [&](std::size_t v, unsigned k) { return mesh.mColors[0][v][k]; });
    out.Put("        <vertices id=\"");
    out.Put(id);
    out.Put("-vertices\">\n          <input semantic=\"POSITION\" source=\"#");
    out.Put(id);
    out.Put("-positions\"/>\n        </vertices>\n        <triangles count=\"");
    out.Index(mesh.mNumFaces);
    out.Put("\">\n");
    PutInput(out, "VERTEX", id + "-vertices", false);
    // These conditions have to match the ones that wrote the sources above, or an input would
    // point to an id that does not exist.
    if (mesh.mNormals != nullptr) PutInput(out, "NORMAL", id + "-normals", false);
    if (mesh.mTextureCoords[0] != nullptr) PutInput(out, "TEXCOORD", id + "-uvs", true);
    if (mesh.mColors[0] != nullptr) PutInput(out, "COLOR", id + "-colors", true);
    out.Put("          <p>");
    // The corners run on without a break between faces: triangles (0, 1, 2) and (2, 1, 3) give "0
    // 1 2 2 1 3".
    for (unsigned f = 0; f < mesh.mNumFaces; ++f)
        for (unsigned k = 0; k < 3; ++k) {
            out.Put(f == 0 && k == 0 ? "" : " ");
            out.Index(mesh.mFaces[f].mIndices[k]);
        }
    out.Put("</p>\n        </triangles>\n      </mesh>\n    </geometry>\n");
    return "";
}

// The node tree, depth first without recursion: (node, depth) entries, and a
// null node closes the one opened before it.
void PutNodes(TextOutput& out, const aiScene& scene, const std::vector<std::string>& meshIds, Ids& ids) {
    // An explicit stack keeps a deep tree from exhausting the call stack. The root must not be
    // null, as it would be taken for a closing entry; WriteCollada sees to that.
    std::vector<std::pair<const aiNode*, std::size_t>> open{{scene.mRootNode, 0}};
    while (!open.empty()) {
        const auto [node, depth] = open.back();
        open.pop_back();
        const std::string indent(6 + 2 * depth, ' ');
        if (node == nullptr) {
            out.Put(indent);
            out.Put("</node>\n");
            continue;
        }
        out.Put(indent);
        out.Put("<node id=\"");
        out.Put(ids.Make(node->mName.C_Str(), "node"));
        out.Put("\" name=\"");
        PutEscaped(out, node->mName.C_Str());
        out.Put("\" type=\"NODE\">\n");
        if (!node->mTransformation.IsIdentity()) {
            out.Put(indent);
            out.Put("  <matrix sid=\"transform\">");
            const aiMatrix4x4& t = node->mTransformation;
            // COLLADA takes matrices row by row, and t[r] is a row, so the translation lands in
            // the 4th, 8th and 12th numbers.
            for (unsigned r = 0; r < 4; ++r)
                for (unsigned c = 0; c < 4; ++c) {
                    out.Put(r == 0 && c == 0 ? "" : " ");
                    out.Number(t[r][c]);
                }
            out.Put("</matrix>\n");
        }
        for (unsigned k = 0; k < node->mNumMeshes; ++k) {
            const unsigned m = node->mMeshes[k];
            // A mesh that was skipped has an empty id, and an instance of it would refer to
            // nothing.
            if (m >= meshIds.size() || meshIds[m].empty()) continue;
            out.Put(indent);
            out.Put("  <instance_geometry url=\"#");
            out.Put(meshIds[m]);
            out.Put("\"/>\n");
        }
        // The closing entry goes below the children, so it is popped after the whole subtree. For
        // children B and C the stack is null, C, B: B is written first, then C, then the end tag.
        open.emplace_back(nullptr, depth);
        // Counting down puts the first child on top, and testing before the decrement lets the
        // unsigned counter end at 0. Null children must be left out, since a null entry closes a
        // node.
        for (unsigned c = node->mNumChildren; c-- > 0;)
            if (node->mChildren[c] != nullptr) open.emplace_back(node->mChildren[c], depth + 1);
    }
}

} // namespace

std::string WriteCollada(const aiScene& scene, const std::string& path, IProgressCallback* progress, bool& stopped) {
    // Tested before the file is opened, so that a refused scene does not truncate an existing
    // file.
    if (scene.mRootNode == nullptr) return "the scene has no nodes";
    errno = 0;
    // The pointer closes the file on every return, including errors and a stop; what was written
    // by then stays on disk.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return std::strerror(errno);
    TextOutput out(file.get());
    out.Put("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n"
            "  <asset>\n    <contributor>\n      <authoring_tool>sbm convert</authoring_tool>\n    </contributor>\n"
            "    <created>1970-01-01T00:00:00</created>\n    <modified>1970-01-01T00:00:00</modified>\n"
            "    <unit name=\"meter\" meter=\"1\"/>\n    <up_axis>Y_UP</up_axis>\n  </asset>\n"
            "  <library_geometries>\n");
    Ids ids;
    std::vector<std::string> meshIds(scene.mNumMeshes); // empty for a mesh not written
    unsigned reported = 0;
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
        const aiMesh& mesh = *scene.mMeshes[m];
        if (mesh.mNumFaces == 0 || mesh.mNumVertices == 0) continue;
        // The suffix keeps a mesh id apart from that of a node with the same name, which would
        // otherwise be numbered.
        meshIds[m] = ids.Make(std::string(mesh.mName.C_Str()) + "-mesh", "mesh");
        if (std::string error = PutGeometry(out, mesh, m, meshIds[m]); !error.empty()) return error;
        // The product is taken in 64 bits because 95 times a large mesh index can overflow 32. The
        // result stays below 95: four meshes give 0, 23, 47 and 71.
        const unsigned percent = unsigned(std::uint64_t(m) * 95 / scene.mNumMeshes);
        if (progress != nullptr && percent != reported) {
            reported = percent;
            if (!progress->Notify(kWriting, static_cast<uint8>(percent))) {
                // A stop also returns "", so the caller has to look at `stopped` to tell it from
                // success, and has to set it to false beforehand, as it is only ever set to true
                // here.
                stopped = true;
                return "";
            }
        }
    }
    out.Put("  </library_geometries>\n  <library_visual_scenes>\n    <visual_scene id=\"scene\" name=\"scene\">\n");
    PutNodes(out, scene, meshIds, ids);
    out.Put("    </visual_scene>\n  </library_visual_scenes>\n"
            "  <scene>\n    <instance_visual_scene url=\"#scene\"/>\n  </scene>\n</COLLADA>\n");
    // Results of the single Put calls are not looked at; a write error is reported here.
    if (!out.Flush()) return std::strerror(out.Error());
    errno = 0;
    // Pushes out what the C library still buffers, so that a full disk can show up as an error;
    // EIO stands in when errno was not set.
    if (std::fflush(file.get()) != 0) return std::strerror(errno != 0 ? errno : EIO);
    return "";
}

} // namespace scenefiles
