// Hard vertex normals: one flat unit normal per face.

#include <string>

#include "processing/CheckedPositionFaces.h"
#include "processing/FaceNormal.h"
#include "processing/VertexNormals.h"
#include "sdk/ChannelOps.h"
#include "sdk/ProgressScope.h"
#include "sdk/ProgressSteps.h"

namespace QuorvelC_SDK_106::VertexNormals {

void Harden(MeshStorage& m, const IPolyMesh& mesh, IProgressCallback* callback) {
    const auto [faces, numFaces, numPositions] = CheckedPositionFaces(m, mesh);
    if (numFaces == 0) return;

    ProgressScope progress(callback);
    progress.Notify(L"Allocating normals...", 0);

    if (!ChannelOps::Resize(m.normals, numFaces)) throw Exception(std::string("Cannot allocate mesh normals"));
    if (!ChannelOps::Resize(m.normalFaces, numFaces)) throw Exception(std::string("Cannot allocate mesh normal faces"));

    const Vector* p = m.positions.data();
    Vector* outNormals = m.normals.data();
    IPolyMesh::Face* outFaces = m.normalFaces.data();
    // The faces after a refusal stay as the resize left them.
    const ProgressSteps steps(callback, L"Hardening vertex normals...", numFaces);
    for (uint32 j = 0; j < numFaces; ++j) {
        steps.BeforeOrAbort(j);
        const uint32* w = faces[j].corners;
        outNormals[j] = FaceNormal::ToUnitVector(FaceNormal::Cross(p[w[0] >> 1], p[w[1] >> 1], p[w[2] >> 1]));
        // Every used corner now names normal j and keeps its own flag bit;
        // the fourth word of a triangle is copied as it is.
        const uint32 index = j << 1;
        uint32* o = outFaces[j].corners;
        o[0] = (w[0] & 1u) | index;
        o[1] = (w[1] & 1u) | index;
        o[2] = (w[2] & 1u) | index;
        o[3] = (w[0] & 1u) != 0 ? (w[3] & 1u) | index : w[3];
    }
}

} // namespace QuorvelC_SDK_106::VertexNormals
