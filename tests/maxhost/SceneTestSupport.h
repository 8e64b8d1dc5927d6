#pragma once

// Helpers of the host program's tests: a scratch folder, text files, and the
// per-corner view of host scenes the checks compare.

#include <algorithm>
#include <array>
#include <memory>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "max/MaxHost.h"
#include "max/Scene.h"

namespace maxhost_test {

// A fresh folder, removed with everything in it at the end of the test.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "maxhost-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The render normal of corner `corner` of face f, by the host's rule.
inline Point3 CornerRenderNormal(Mesh& mesh, int f, int corner) {
    mesh.checkNormals(TRUE);
    const Face& face = mesh.faces[f];
    RVertex* rv = mesh.getRVertPtr(static_cast<int>(face.v[corner]));
    if (face.smGroup != 0 && rv != nullptr) {
        if (rv->NormalCount() == 1) return rv->rn.normal;
        for (int i = 0; i < rv->NormalCount(); ++i)
            if ((rv->ern[i].smGroup & face.smGroup) != 0) return rv->ern[i].normal;
    }
    return mesh.getFaceNormal(f);
}

// The triangle mesh a node shows (converted when needed; owned by `keep`).
inline Mesh* NodeMesh(INode* node, std::vector<std::unique_ptr<Object>>& keep) {
    Object* object = node->EvalWorldState(0).obj;
    if (object == nullptr || object->CanConvertToType(kTriObjectClassID) == 0) return nullptr;
    Object* converted = object->ConvertToType(0, kTriObjectClassID);
    if (converted != object) keep.emplace_back(converted);
    return &static_cast<TriObject*>(converted)->GetMesh();
}

// One face corner in world space: position, render normal, UV, colour, each
// rounded to 1e-3 so that text formats compare.
using CornerRecord = std::array<long, 12>;

inline long Round(float v) { return std::lround(double(v) * 1e3); }

inline std::vector<CornerRecord> SceneCorners(maxhost::Scene& scene) {
    std::vector<CornerRecord> out;
    std::vector<std::unique_ptr<Object>> keep;
    for (INode* node : scene.Nodes()) {
        Mesh* mesh = NodeMesh(node, keep);
        if (mesh == nullptr) continue;
        const Matrix3 tm = node->GetNodeTM(0);
        for (int f = 0; f < mesh->getNumFaces(); ++f)
            for (int c = 0; c < 3; ++c) {
                const Point3 p = tm.PointTransform(mesh->verts[mesh->faces[f].v[c]]);
                const Point3 n = Normalize(tm.VectorTransform(CornerRenderNormal(*mesh, f, c)));
                Point3 uv, color;
                if (mesh->mapSupport(1)) uv = mesh->mapVerts(1)[mesh->mapFaces(1)[f].t[c]];
                if (mesh->mapSupport(0)) color = mesh->mapVerts(0)[mesh->mapFaces(0)[f].t[c]];
                out.push_back({Round(p.x), Round(p.y), Round(p.z), Round(n.x), Round(n.y), Round(n.z),
                               Round(uv.x), Round(uv.y), Round(uv.z), Round(color.x), Round(color.y), Round(color.z)});
            }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A model of the installed test models, or "" when they are missing.
inline std::string TestModel(const std::string& relative) {
    const std::string path = std::string(ASSIMP_TEST_MODELS) + relative;
    return std::filesystem::exists(path) ? path : std::string();
}

// Skipping is allowed only outside CI.
#define MAXHOST_REQUIRE_MODEL(path, name)                                                       \
    if ((path).empty()) {                                                                      \
        if (std::getenv("CI") != nullptr) FAIL() << "test model missing: " << (name);          \
        GTEST_SKIP() << "test model missing: " << (name) << " (install assimp-testmodels)";    \
    }

} // namespace maxhost_test
