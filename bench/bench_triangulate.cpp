// Triangulation against baselines timed in the same iteration; each
// benchmark reports the median of the iterations' ratios as "ratio":
//   BM_TriangulateTriangles  ratio = triangulating a plane of 2 000 000
//       triangles (normals, UVs, cage) / one fread of its SBM file into new
//       memory (fopen, fread, fclose; the file stays in the page cache);
//   BM_TriangulateQuads  ratio = triangulating a grid of 1 000 000 quads with
//       normals and UVs / the scene library's triangulation step on the same
//       data (Importer::ApplyPostProcessing(aiProcess_Triangulate) on a scene
//       read from memory).
// The source mesh is refilled from a master copy before each timed run,
// outside the timing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include "generate/Shapes.h"
#include "quorvel/HostGeometry.h"
#include "quorvel/HostString.h"
#include "quorvel/SbmFiles.h"
#include "quorvel/Triangulator_Default.h"
#include "sdk/MeshChannels.h"
#include "support/Median.h"

namespace {

using namespace QuorvelC_SDK_106;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Every channel and face list of from, copied into the empty mesh to.
void CopyMesh(const IPolyMesh& from, IPolyMesh& to) {
    for (const MeshChannels::Channel& c : MeshChannels::kChannels) {
        const uint32 n = c.count(from);
        if (!c.resize(to, n)) std::abort();
        if (n != 0) std::memcpy(c.write(to), c.read(from), std::size_t(n) * c.elementSize);
    }
}

// Times triangulate(source, target) against baseline() in each iteration.
template <class Baseline> void RunRatio(benchmark::State& state, const IPolyMesh& master, Baseline baseline) {
    HostGeometry geometry(nullptr, L"bench");
    Triangulator_Default triangulator(nullptr);
    std::vector<double> ratios;
    for (auto _ : state) {
        const double reference = baseline();
        IPolyMesh& source = *geometry.AddPolyMesh();
        IPolyMesh& target = *geometry.AddPolyMesh();
        CopyMesh(master, source);
        HostString error;
        const Clock::time_point start = Clock::now();
        triangulator.Triangulate(&source, &target, &error, nullptr);
        const double t = Seconds(start);
        if (!error.IsEmpty() || target.GetNumPositionFaces() == 0) std::abort();
        ratios.push_back(t / reference);
        state.SetIterationTime(t);
        geometry.ReleaseMeshes();
    }
    state.counters["ratio"] = Median(ratios);
}

void BM_TriangulateTriangles(benchmark::State& state) {
    HostGeometry model(nullptr, L"plane");
    sbm_generate::ShapeOptions options;
    options.size = 1000; // 2 000 000 triangles
    if (!sbm_generate::GenerateShape("plane", options, *model.AddPolyMesh())) std::abort();
    const char* base = std::getenv("TMPDIR");
    const std::string file = std::string(base && *base ? base : "/tmp") + "/quorvel-bench-triangles.sbm";
    if (!WriteSbmFile(file, model, nullptr).empty()) std::abort();
    const std::size_t bytes = std::filesystem::file_size(file);

    RunRatio(state, *model.GetPolyMesh(0), [&] {
        const Clock::time_point start = Clock::now();
        std::unique_ptr<unsigned char[]> data(new unsigned char[bytes]);
        std::FILE* in = std::fopen(file.c_str(), "rb");
        if (in == nullptr || std::fread(data.get(), 1, bytes, in) != bytes) std::abort();
        std::fclose(in);
        benchmark::DoNotOptimize(data.get());
        return Seconds(start);
    });
    std::filesystem::remove(file);
}

// A grid of side x side quads, every face list indexing the same vertices.
void FillQuadGrid(IPolyMesh& mesh, uint32 side) {
    const uint32 row = side + 1;
    for (uint32 y = 0; y <= side; ++y)
        for (uint32 x = 0; x <= side; ++x) {
            // A gentle wave, so that the diagonals differ in length.
            mesh.AddPosition(Vector(float(x), float(y), float((x * 7 + y * 3) % 5) * 0.1f));
            mesh.AddNormal(Vector(0.0f, 0.0f, 1.0f));
            mesh.AddUV(Vector2(float(x) / float(side), float(y) / float(side)));
        }
    for (uint32 y = 0; y < side; ++y)
        for (uint32 x = 0; x < side; ++x) {
            IPolyMesh::Face f;
            const uint32 a = y * row + x;
            f.SetIndex(0, a);
            f.SetIndex(1, a + 1);
            f.SetIndex(2, a + 1 + row);
            f.SetIndex(3, a + row);
            f.SetQuad(true);
            mesh.AddPositionFace(f);
            mesh.AddNormalFace(f);
            mesh.AddUVFace(f);
        }
}

// The same grid as a scene of the scene library, in its binary form.
std::vector<char> SceneBlob(const IPolyMesh& mesh) {
    aiScene scene;
    scene.mRootNode = new aiNode();
    scene.mRootNode->mNumMeshes = 1;
    scene.mRootNode->mMeshes = new unsigned[1]{0};
    scene.mNumMaterials = 1;
    scene.mMaterials = new aiMaterial*[1]{new aiMaterial()};
    scene.mNumMeshes = 1;
    scene.mMeshes = new aiMesh*[1]{new aiMesh()};
    aiMesh& m = *scene.mMeshes[0];
    const uint32 n = mesh.GetNumPositions();
    m.mNumVertices = n;
    m.mVertices = new aiVector3D[n];
    m.mNormals = new aiVector3D[n];
    m.mTextureCoords[0] = new aiVector3D[n];
    m.mNumUVComponents[0] = 2;
    for (uint32 i = 0; i < n; ++i) {
        const Vector& p = *mesh.GetPosition(i);
        const Vector& q = *mesh.GetNormal(i);
        const Vector2& t = *mesh.GetUV(i);
        m.mVertices[i] = aiVector3D(p.x, p.y, p.z);
        m.mNormals[i] = aiVector3D(q.x, q.y, q.z);
        m.mTextureCoords[0][i] = aiVector3D(t.x, t.y, 0.0f);
    }
    const uint32 faces = mesh.GetNumPositionFaces();
    m.mNumFaces = faces;
    m.mFaces = new aiFace[faces];
    for (uint32 i = 0; i < faces; ++i) {
        aiFace& f = m.mFaces[i];
        f.mNumIndices = 4;
        f.mIndices = new unsigned[4];
        for (unsigned k = 0; k < 4; ++k)
            f.mIndices[k] = mesh.GetPositionFace(i)->GetIndex(k);
    }
    m.mPrimitiveTypes = aiPrimitiveType_POLYGON;
    Assimp::Exporter exporter;
    const aiExportDataBlob* blob = exporter.ExportToBlob(&scene, "assbin");
    if (blob == nullptr) std::abort();
    const auto* data = static_cast<const char*>(blob->data);
    return std::vector<char>(data, data + blob->size);
}

void BM_TriangulateQuads(benchmark::State& state) {
    HostGeometry model(nullptr, L"grid");
    IPolyMesh& master = *model.AddPolyMesh();
    FillQuadGrid(master, 1000);
    const std::vector<char> blob = SceneBlob(master);

    RunRatio(state, master, [&] {
        Assimp::Importer importer;
        if (importer.ReadFileFromMemory(blob.data(), blob.size(), 0, "assbin") == nullptr) std::abort();
        const Clock::time_point start = Clock::now();
        const aiScene* done = importer.ApplyPostProcessing(aiProcess_Triangulate);
        const double t = Seconds(start);
        if (done == nullptr || done->mMeshes[0]->mNumFaces != 2 * master.GetNumPositionFaces()) std::abort();
        return t;
    });
}

} // namespace

BENCHMARK(BM_TriangulateTriangles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_TriangulateQuads)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
