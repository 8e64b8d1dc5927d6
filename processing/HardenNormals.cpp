// Hard vertex normals: one flat unit normal per face.

#include "sdk/FaceIndexCheck.h"
#include "processing/FaceNormal.h"
#include "quorvel/HostPolyMesh.h"
#include "sdk/ChannelOps.h"
#include "sdk/ErrorText.h"
#include "sdk/ProgressScope.h"

namespace QuorvelC_SDK_106 {

void HostPolyMesh::HardenNormals(IString& error, IProgressCallback* callback) {
    try {
        const uint32 numPositions = static_cast<uint32>(positions.size());
        const uint32 numFaces = static_cast<uint32>(positionFaces.size());
        if (numPositions == 0 || numFaces == 0) return;
        FaceIndexCheck::CheckCorners(*this, "position face", positionFaces.data(), numFaces, positionFaces.data(),
                                     "positions", numPositions);

        const uint32 step = numFaces / 20 > 1 ? numFaces / 20 : 1;
        ProgressScope progress(callback);
        progress.Notify(L"Allocating normals...", 0);

        if (!ChannelOps::Resize(normals, numFaces)) throw Exception(std::string("Cannot allocate mesh normals"));
        if (!ChannelOps::Resize(normalFaces, numFaces))
            throw Exception(std::string("Cannot allocate mesh normal faces"));

        const Vector* p = positions.data();
        const Face* faces = positionFaces.data();
        Vector* outNormals = normals.data();
        Face* outFaces = normalFaces.data();
        uint64 reported = 0;
        for (uint32 j = 0; j < numFaces; ++j) {
            if (callback != nullptr) {
                if (reported % step == 0) {
                    const uint8 percent = static_cast<uint8>(reported * 100 / numFaces);
                    // The faces after a refusal stay as the resize left them.
                    if (!callback->Notify(L"Hardening vertex normals...", percent))
                        throw Exception(std::string("Aborted by user"));
                }
                ++reported;
            }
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
    } catch (...) {
        StoreCurrentError(error);
    }
}

} // namespace QuorvelC_SDK_106
