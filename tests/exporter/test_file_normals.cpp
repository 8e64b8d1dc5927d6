// Scene files that carry normals, read into a host scene and exported: every
// corner goes out with the file's own normal (through the explicit normal
// set and the host's render normals), whatever the smoothing groups would
// average. The oracle is the file as Assimp reads it.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <vector>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include "RunFiles.h"
#include "exporter/ExportRun.h"
#include "max/Scene.h"
#include "maxscene/SceneFiles.h"
#include "quorvel/HostGeometry.h"
#include "quorvel/SbmFiles.h"

using namespace QuorvelC_SDK_106;
using namespace Quorvel_3dsmax_sbm_exporter;

namespace {

// A UV sphere with its analytic normals: each pole one vertex per segment,
// as generators write them (the ring next to each pole is where an average
// of face normals strays furthest).
std::string SmoothSphere() {
    constexpr int kSegments = 24, kRings = 12;
    std::ostringstream obj;
    obj.precision(9);
    for (int r = 0; r <= kRings; ++r)
        for (int s = 0; s <= kSegments; ++s) {
            const double theta = std::numbers::pi * r / kRings, phi = 2 * std::numbers::pi * s / kSegments;
            const double x = std::sin(theta) * std::cos(phi), y = std::cos(theta), z = std::sin(theta) * std::sin(phi);
            obj << "v " << x << ' ' << y << ' ' << z << "\nvn " << x << ' ' << y << ' ' << z << '\n';
        }
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            const int a = r * (kSegments + 1) + s + 1, b = a + kSegments + 1;
            if (r != 0) obj << "f " << a << "//" << a << ' ' << a + 1 << "//" << a + 1 << ' ' << b << "//" << b << '\n';
            if (r != kRings - 1)
                obj << "f " << a + 1 << "//" << a + 1 << ' ' << b + 1 << "//" << b + 1 << ' ' << b << "//" << b << '\n';
        }
    return obj.str();
}

// A cube of quads, one normal per side: every edge hard.
constexpr const char* kHardCube = R"(v -1 -1 -1
v 1 -1 -1
v 1 1 -1
v -1 1 -1
v -1 -1 1
v 1 -1 1
v 1 1 1
v -1 1 1
vn 0 0 -1
vn 0 0 1
vn 0 -1 0
vn 0 1 0
vn -1 0 0
vn 1 0 0
f 1//1 4//1 3//1 2//1
f 5//2 6//2 7//2 8//2
f 1//3 2//3 6//3 5//3
f 4//4 8//4 7//4 3//4
f 1//5 5//5 8//5 4//5
f 2//6 3//6 7//6 6//6
)";

// A cylinder: a smooth side with radial normals, flat caps (mixed edges).
std::string MixedCylinder() {
    constexpr int kSegments = 16;
    std::ostringstream obj;
    obj.precision(9);
    for (int s = 0; s < kSegments; ++s) {
        const double phi = 2 * std::numbers::pi * s / kSegments;
        obj << "v " << std::cos(phi) << " -1 " << std::sin(phi) << "\nv " << std::cos(phi) << " 1 " << std::sin(phi)
            << "\nvn " << std::cos(phi) << " 0 " << std::sin(phi) << '\n';
    }
    obj << "vn 0 -1 0\nvn 0 1 0\n";
    for (int s = 0; s < kSegments; ++s) {
        const int t = (s + 1) % kSegments;
        obj << "f " << 2 * s + 1 << "//" << s + 1 << ' ' << 2 * s + 2 << "//" << s + 1 << ' ' << 2 * t + 2 << "//"
            << t + 1 << ' ' << 2 * t + 1 << "//" << t + 1 << '\n';
    }
    for (int cap = 0; cap < 2; ++cap) {
        obj << 'f';
        for (int s = 0; s < kSegments; ++s) {
            const int k = cap == 0 ? kSegments - 1 - s : s;
            obj << ' ' << 2 * k + 1 + cap << "//" << kSegments + 1 + cap;
        }
        obj << '\n';
    }
    return obj.str();
}

// One exported or expected corner: its triangle's positions and its place.
using CornerKey = std::array<float, 10>;

CornerKey Key(const aiVector3D& a, const aiVector3D& b, const aiVector3D& c, unsigned corner) {
    const auto z = [](float v) { return v == 0.0f ? 0.0f : v; }; // -0 and +0 alike
    return {z(a.x), z(a.y), z(a.z), z(b.x), z(b.y), z(b.z), z(c.x), z(c.y), z(c.z), float(corner)};
}

aiVector3D Unit(const aiVector3D& n) {
    const float length = n.Length();
    return length == 0.0f ? n : n / length;
}

// The file's corners, polygons fanned from their first corner as the host
// fans them, each with the file's normal made unit length (zero stays zero).
std::multimap<CornerKey, aiVector3D> FileCorners(const std::string& path) {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, 0);
    std::multimap<CornerKey, aiVector3D> out;
    if (scene == nullptr) return out;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh& mesh = *scene->mMeshes[m];
        if (mesh.mNormals == nullptr) continue;
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            const aiFace& face = mesh.mFaces[f];
            for (unsigned i = 1; i + 1 < face.mNumIndices; ++i) {
                const unsigned v[3] = {face.mIndices[0], face.mIndices[i], face.mIndices[i + 1]};
                for (unsigned k = 0; k < 3; ++k)
                    out.emplace(Key(mesh.mVertices[v[0]], mesh.mVertices[v[1]], mesh.mVertices[v[2]], k),
                                Unit(mesh.mNormals[v[k]]));
            }
        }
    }
    return out;
}

struct Comparison {
    std::size_t corners = 0, off = 0, unmatched = 0;
    double worstDegrees = 0;
};

// Reads `path` into a host scene, exports it with normals and compares each
// exported corner with the file's normal at the same corner.
Comparison ExportAndCompare(const std::string& path, const RunFiles& files) {
    Comparison result;
    std::multimap<CornerKey, aiVector3D> expected = FileCorners(path);
    maxhost::Scene scene;
    EXPECT_EQ(maxscene::ReadSceneFile(path, scene), "");
    ExpInterface expInterface(&scene);
    ExportRun::Settings settings;
    settings.fileName = files.Target();
    settings.expInterface = &expInterface;
    settings.options.exportNormals = true;
    ExportRun run(settings, nullptr, [](const std::wstring&) {});
    run.SetHostLookups(files.Lookups());
    const ExportRun::Outcome outcome = run.ExportProc();
    EXPECT_TRUE(outcome.written);
    HostGeometry written(nullptr, L"read");
    EXPECT_EQ(ReadSbmFile(files.TargetUtf8(), written), "");
    const auto file = [](const Vector& v) { return aiVector3D(v.x, v.y, v.z); };
    for (uint32 m = 0; m < written.GetNumPolyMeshes(); ++m) {
        const IPolyMesh& mesh = *written.GetPolyMesh(m);
        for (uint32 f = 0; f < mesh.GetNumPositionFaces(); ++f) {
            const IPolyMesh::Face& face = *mesh.GetPositionFace(f);
            const aiVector3D p[3] = {file(*mesh.GetPosition(face.GetIndex(0))), file(*mesh.GetPosition(face.GetIndex(1))),
                                     file(*mesh.GetPosition(face.GetIndex(2)))};
            // A triangle with two corners at one position (spider.obj has a
            // few) meets the vertex there once: the host keeps one normal.
            const bool degenerate = p[0] == p[1] || p[1] == p[2] || p[2] == p[0];
            for (unsigned k = 0; k < 3; ++k) {
                ++result.corners;
                const aiVector3D n = file(*mesh.GetNormal(mesh.GetNormalFace(f)->GetIndex(k)));
                auto [first, last] = expected.equal_range(Key(p[0], p[1], p[2], k));
                if (first == last) {
                    ++result.unmatched;
                    continue;
                }
                // The closest of the file's corners there (equal triangles may repeat).
                auto best = first;
                for (auto it = first; it != last; ++it)
                    if ((it->second - n).SquareLength() < (best->second - n).SquareLength()) best = it;
                const aiVector3D want = best->second;
                expected.erase(best);
                if (degenerate && (p[k] == p[(k + 1) % 3] || p[k] == p[(k + 2) % 3])) continue;
                // The export welds normals by their four-decimal text.
                const aiVector3D d = want - n;
                if (std::fabs(d.x) > 1e-4f || std::fabs(d.y) > 1e-4f || std::fabs(d.z) > 1e-4f) ++result.off;
                const double cosine = std::clamp(double(want * n) / std::max(1e-30, double(want.Length() * n.Length())), -1.0, 1.0);
                result.worstDegrees = std::max(result.worstDegrees, std::acos(cosine) * 180 / std::numbers::pi);
            }
        }
    }
    result.unmatched += expected.size();
    return result;
}

TEST(FileNormals, EveryExportedCornerHasTheFilesNormal) {
    RunFiles files;
    const auto write = [&](const char* name, const std::string& text) {
        const std::string path = files.TargetUtf8(name);
        std::ofstream(path) << text;
        return path;
    };
    std::vector<std::string> models = {write("sphere.obj", SmoothSphere()), write("cube.obj", kHardCube),
                                       write("cylinder.obj", MixedCylinder())};
    for (const char* model : {"OBJ/spider.obj", "OBJ/WusonOBJ.obj", "OBJ/cube_usemtl.obj", "OBJ/empty_mat.obj"}) {
        const std::string path = std::string("/usr/share/assimp/models/") + model;
        if (std::filesystem::exists(path))
            models.push_back(path);
        else if (std::getenv("CI") != nullptr)
            ADD_FAILURE() << path << " is missing (Debian package assimp-testmodels)";
    }
    for (const std::string& path : models) {
        SCOPED_TRACE(path);
        const Comparison c = ExportAndCompare(path, files);
        EXPECT_GT(c.corners, 0u);
        EXPECT_EQ(c.unmatched, 0u);
        EXPECT_EQ(c.off, 0u) << "of " << c.corners << " corners, up to " << c.worstDegrees << " degrees off";
    }
}

} // namespace
