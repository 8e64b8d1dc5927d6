// Smooth vertex normals: one area-weighted unit normal per position.

#include <memory>
#include <new>

#include "sdk/FaceIndexCheck.h"
#include "processing/FaceNormal.h"
#include "quorvel/HostPolyMesh.h"
#include "sdk/ChannelOps.h"
#include "sdk/ErrorText.h"
#include "sdk/ProgressScope.h"

namespace QuorvelC_SDK_106 {

void HostPolyMesh::AverageNormals(IString& error, IProgressCallback* callback) {
    try {
        const uint32 numPositions = static_cast<uint32>(positions.size());
        const uint32 numFaces = static_cast<uint32>(positionFaces.size());
        if (numPositions == 0 || numFaces == 0) return;
        const Face* faces = positionFaces.data();
        FaceIndexCheck::CheckCorners(*this, "position face", faces, numFaces, faces, "positions", numPositions);

        const uint32 step = numFaces / 20 > 1 ? numFaces / 20 : 1;
        // Value-initialised: every accumulator starts at (0, 0, 0).
        const std::unique_ptr<FaceNormal::Double3[]> sums(new FaceNormal::Double3[numPositions]());

        ProgressScope progress(callback);
        progress.Notify(L"Allocating normals...", 0);

        normals.clear();
        if (!ChannelOps::Resize(normals, numPositions)) throw Exception(std::string("Cannot allocate mesh normals"));
        normalFaces.clear();

        const Vector* p = positions.data();
        FaceNormal::Double3* acc = sums.get();
        uint64 reported = 0;
        for (uint32 i = 0; i < numFaces; ++i) {
            if (callback != nullptr) {
                if (reported % step == 0) {
                    const uint8 percent = static_cast<uint8>(reported * 100 / numFaces);
                    if (!callback->Notify(L"Averaging vertex normals...", percent))
                        throw Exception(std::string("Aborted by user"));
                }
                ++reported;
            }
            const uint32* w = faces[i].corners;
            // A quad gives the normal of its first triangle to all four corners.
            const FaceNormal::Double3 n = FaceNormal::Cross(p[w[0] >> 1], p[w[1] >> 1], p[w[2] >> 1]);
            const unsigned corners = 3u + (w[0] & 1u);
            for (unsigned k = 0; k < corners; ++k) {
                FaceNormal::Double3& s = acc[w[k] >> 1];
                s.x += n.x;
                s.y += n.y;
                s.z += n.z;
            }
        }

        progress.Notify(L"Averaging vertex normals (normalizing)...", 0);
        Vector* out = normals.data();
        for (uint32 j = 0; j < numPositions; ++j)
            out[j] = FaceNormal::ToUnitVector(acc[j]);
    } catch (...) {
        StoreCurrentError(error);
    }
}

} // namespace QuorvelC_SDK_106
