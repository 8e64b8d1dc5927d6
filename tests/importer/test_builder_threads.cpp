// The builder's parallel loops give the same object for every team size.

#include <omp.h>

#include "ImportTestSupport.h"
#include "importer/builder/MeshBuilder.h"
#include "generate/Shapes.h"

namespace importtest {
namespace {

// Comparing bytes is stricter than comparing floats, since 0.0 and -0.0 differ here. A count of
// zero or less gives an empty vector.
template <class T> std::vector<unsigned char> Bytes(const T* data, int count) {
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    return std::vector<unsigned char>(p, p + sizeof(T) * std::size_t(count > 0 ? count : 0));
}

// Every array the builder fills, as bytes.
std::vector<std::vector<unsigned char>> Arrays(Mesh& m) {
    // Normal indices are read one by one through the accessor and gathered into a plain int array,
    // so they can be compared like the rest.
    MeshNormalSpec& normalSet = *m.GetSpecifiedNormals();
    std::vector<int> normalFaces;
    for (int f = 0; f < normalSet.GetNumFaces(); ++f)
        for (int j = 0; j < 3; ++j)
            normalFaces.push_back(normalSet.GetNormalIndex(f, j));
    return {Bytes(m.verts, m.numVerts),
            Bytes(m.faces, m.numFaces),
            Bytes(normalSet.GetNormalArray(), normalSet.GetNumNormals()),
            Bytes(normalFaces.data(), int(normalFaces.size())),
            Bytes(m.mapVerts(0), m.getNumMapVerts(0)),
            Bytes(m.mapFaces(0), m.getNumMapFaces(0)),
            Bytes(m.tVerts, m.numTVerts),
            Bytes(m.tvFace, m.getNumMapFaces(1))};
}

// Builds the same source mesh once per team size and compares every result with that of a single
// thread, so a loop whose outcome depends on how its work is split shows up as a difference.
TEST(MeshBuilder, TheSameObjectForEveryTeamSize) {
    HostGeometry geometry(nullptr, L"threads");
    IPolyMesh& source = *geometry.AddPolyMesh();
    sbm_generate::ShapeOptions options;
    options.size = 128;  // large enough for every loop to run on the whole team
    options.vertexColors = true;
    ASSERT_TRUE(sbm_generate::GenerateShape("torus", options, source));

    maxhost::Core().Reset();
    ImpInterface ii(maxhost::Core().GetSceneObject());
    const int before = omp_get_max_threads();
    std::vector<std::vector<std::vector<unsigned char>>> results;
    // One thread comes first, which makes results.front() the serial reference.
    for (const int threads : {1, 2, 3, 7}) {
        omp_set_num_threads(threads);
        std::string notBuilt;
        ASSERT_TRUE(MaxSbmImport::BuildSceneObject(source, ii, nullptr, 0, nullptr, notBuilt));
        // The scene is not reset between builds, so the newest node is the last.
        INode* node = maxhost::Core().GetSceneObject().Nodes().back();
        results.push_back(Arrays(static_cast<TriObject*>(node->GetObjectRef())->GetMesh()));
    }
    omp_set_num_threads(before);
    // Empty arrays would compare equal and prove nothing.
    for (const auto& array : results.front()) EXPECT_FALSE(array.empty());
    for (std::size_t k = 1; k < results.size(); ++k) EXPECT_EQ(results[k], results.front()) << k;
    maxhost::Core().Reset();
}

} // namespace
} // namespace importtest
