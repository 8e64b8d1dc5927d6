// Smooth vertex normals: one area-weighted unit normal per position.

#include <memory>
#include <string>

#include "processing/CheckedPositionFaces.h"
#include "processing/FaceNormal.h"
#include "processing/VertexNormals.h"
#include "sdk/ChannelOps.h"
#include "sdk/ProgressScope.h"
#include "sdk/ProgressSteps.h"

namespace QuorvelC_SDK_106::VertexNormals {

// Sums the unnormalised cross product of each face into its corner positions, then scales each sum
// to unit length. The index check and the allocation of the sums come before the old normals are
// cleared, so a failure in either leaves those normals in place.
void Average(MeshStorage& m, const IPolyMesh& mesh, IProgressCallback* callback) {
    const auto [faces, numFaces, numPositions] = CheckedPositionFaces(m, mesh);
    if (numFaces == 0) return;

    // Value-initialised: every accumulator starts at (0, 0, 0).
    const std::unique_ptr<FaceNormal::Double3[]> sums(new FaceNormal::Double3[numPositions]());

    ProgressScope progress(callback);
    progress.Notify(L"Allocating normals...", 0);

    m.normals.clear();
    if (!ChannelOps::Resize(m.normals, numPositions)) throw Exception(std::string("Cannot allocate mesh normals"));
    m.normalFaces.clear();

    // The earlier check proved each used index to be below numPositions, so the loop reads
    // positions and writes sums without bounds tests.
    const Vector* p = m.positions.data();
    FaceNormal::Double3* acc = sums.get();
    const ProgressSteps steps(callback, L"Averaging vertex normals...", numFaces);
    for (uint32 i = 0; i < numFaces; ++i) {
        steps.BeforeOrAbort(i);
        const uint32* w = faces[i].corners;
        // A quad gives the normal of its first triangle to all four corners.
        const FaceNormal::Double3 n = FaceNormal::Cross(p[w[0] >> 1], p[w[1] >> 1], p[w[2] >> 1]);
        // Bit 0 of the first word marks a quad and the remaining bits hold the index: a first word
        // of 7 means position 3 and four corners, while 6 means position 3 and three corners.
        const unsigned corners = 3u + (w[0] & 1u);
        for (unsigned k = 0; k < corners; ++k) {
            FaceNormal::Double3& s = acc[w[k] >> 1];
            s.x += n.x;
            s.y += n.y;
            s.z += n.z;
        }
    }

    progress.Notify(L"Averaging vertex normals (normalizing)...", 0);
    Vector* out = m.normals.data();
    for (uint32 j = 0; j < numPositions; ++j)
        out[j] = FaceNormal::ToUnitVector(acc[j]);
}

} // namespace QuorvelC_SDK_106::VertexNormals
