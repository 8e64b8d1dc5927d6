/*
 * Turns the triangles and quads of a mesh into triangles, in one pass over the position faces.
 * SplitFaces first checks the face data, then sizes the target's lists, and only then gathers raw
 * pointers in an Emitter, since resizing could move the storage. For each quad it picks a
 * diagonal, and Emitter writes the chosen corners to the position faces, the side lists and the
 * cage together, so that all of them are cut the same way.
 */
#include "processing/SplitFaces.h"

#include <string>

#include "sdk/FaceIndexCheck.h"
#include "sdk/MeshChannels.h"
#include "sdk/ProgressSteps.h"
#include "processing/QuadSplit.h"
#include "quorvel/sdk/Exception.h"

namespace QuorvelC_SDK_106 {

namespace {

using Face = IPolyMesh::Face;
using CageFace = IPolyMesh::CageFace;

using MeshChannels::Channel;
using MeshChannels::Id;
using MeshChannels::kChannels;

// The face lists written alongside the position faces (the cage has its own rule).
bool IsSideList(const Channel& c) { return c.role == MeshChannels::Role::Faces && c.id != Id::positionFaces; }

// One side list: its source faces and the target faces they are split into, both indexed in step
// with the position faces.
struct FaceStream {
    const Face* from;
    Face* to;
};

// The triangle (a, b, c) of a source face: indices only, every flag clear.
inline void EmitFace(const Face& from, Face& to, unsigned a, unsigned b, unsigned c) noexcept {
    // A corner word is the index shifted left by one with a flag in bit 0, so 13 (index 6, flag
    // set) becomes 12. The flag of corner 0 marks a quad; left set, the triangle would be read as
    // one.
    to.corners[0] = from.corners[a] & ~1u;
    to.corners[1] = from.corners[b] & ~1u;
    to.corners[2] = from.corners[c] & ~1u;
    to.corners[3] = 0;
}

inline void EmitCage(const CageFace& from, CageFace& to, unsigned a, unsigned b, unsigned c) noexcept {
    const unsigned pick[3] = {a, b, c};
    for (unsigned k = 0; k < 3; ++k) {
        to.directions[k] = from.directions[pick[k]];
        to.extrusions[k] = from.extrusions[pick[k]];
        to.cagePositions[k] = from.cagePositions[pick[k]];
    }
    // The unused fourth corner is zeroed so that the target holds no leftover values there.
    to.directions[3] = to.cagePositions[3] = Vector(0.0f, 0.0f, 0.0f);
    to.extrusions[3] = 0.0f;
    to.numCorners = 3;
}

// Everything one triangle is written to.
struct Emitter {
    const Face* positionFaces;
    Face* targetFaces;
    // Filled from the front, with numSide entries in use. The channel table may have at most four
    // face lists besides the position faces.
    FaceStream side[4];
    unsigned numSide;
    const CageFace* cage;
    CageFace* targetCage;

    // Writes target triangle j from corners a, b, c of source face i. Both indices are used
    // unchecked.
    void Emit(uint32 i, uint32 j, unsigned a, unsigned b, unsigned c) const noexcept {
        EmitFace(positionFaces[i], targetFaces[j], a, b, c);
        if (cage != nullptr) EmitCage(cage[i], targetCage[j], a, b, c);
        for (unsigned s = 0; s < numSide; ++s)
            EmitFace(side[s].from[i], side[s].to[j], a, b, c);
    }
};

void CheckFaceData(const IPolyMesh& source, bool followsUVs) {
    for (const Channel& c : kChannels) {
        if (c.id == Id::positionFaces || c.role == MeshChannels::Role::Vertex) continue;
        const uint32 n = c.count(source);
        // Emit reads these lists at the position face's index, so each one that is present has to
        // cover every position face. Empty lists are simply not split.
        if (n != 0) FaceIndexCheck::CheckListLength(source, c.label, n);
    }
    const Face* faces = source.GetPositionFaces();
    const uint32 numFaces = source.GetNumPositionFaces();
    FaceIndexCheck::CheckCorners(source, "position face", faces, numFaces, faces, "positions",
                                 source.GetNumPositions());
    // UV indices are followed only to settle ties; otherwise they are copied without being used to
    // read a UV.
    if (followsUVs)
        FaceIndexCheck::CheckCorners(source, "UV face", source.GetUVFaces(), numFaces, faces, "UVs",
                                     source.GetNumUVs());
}

} // namespace

void SplitFaces(const IPolyMesh& source, IPolyMesh& target, uint32 numTriangles, SplitOptions options,
                IProgressCallback* callback) {
    const uint32 numFaces = source.GetNumPositionFaces();
    // UVs settle ties of the position diagonals when the mesh has them.
    const bool followsUVs = options.useShortestDiagonal && source.GetNumUVs() != 0 && source.GetNumUVFaces() != 0;
    CheckFaceData(source, followsUVs);

    // The position faces are always sized; the other lists and the cage only when source has them,
    // so an absent one stays absent.
    for (const Channel& c : kChannels)
        if (c.role != MeshChannels::Role::Vertex && (c.id == Id::positionFaces || c.count(source) != 0) &&
            !c.resize(target, numTriangles))
            throw Exception(std::string(c.resizeText));

    // Storage pointers, taken once every list has its final size.
    const IPolyMesh& from = source;
    Emitter out{from.GetPositionFaces(), target.GetPositionFaces(), {}, 0, nullptr, nullptr};
    for (const Channel& c : kChannels)
        if (IsSideList(c) && c.count(source) != 0)
            out.side[out.numSide++] = {static_cast<const Face*>(c.read(source)), static_cast<Face*>(c.write(target))};
    if (from.GetNumCageFaces() != 0) {
        out.cage = from.GetCageFaces();
        out.targetCage = target.GetCageFaces();
    }
    const Vector* positions = from.GetPositions();
    const Vector2* uvs = followsUVs ? from.GetUVs() : nullptr;
    const Face* uvFaces = followsUVs ? from.GetUVFaces() : nullptr;

    std::wstring progressText;
    if (callback != nullptr) {
        const wchar_t* name = source.GetName();
        progressText = std::wstring(L"Triangulating ") + (name ? name : L"") + L" ...";
    }
    // The text is declared outside the branch above so that it lives as long as the progress
    // object that was given its pointer.
    const ProgressSteps progress(callback, progressText.c_str(), numFaces);

    // The next free target triangle. The faces triangle, quad, triangle take 0, then 1 and 2, then
    // 3, so numTriangles must be exactly the face count plus the quads.
    uint32 j = 0;
    for (uint32 i = 0; i < numFaces; ++i) {
        // May throw with target partly written; source is only read here.
        progress.BeforeOrAbort(i);
        const uint32* w = out.positionFaces[i].corners;
        if ((w[0] & 1u) == 0) {
            out.Emit(i, j, 0, 1, 2);
            j += 1;
            continue;
        }
        QuadSplit::Diagonal diagonal{};
        bool decided = false;
        if (options.useShortestDiagonal) {
            decided = QuadSplit::ShorterDiagonal(positions[w[0] >> 1], positions[w[1] >> 1], positions[w[2] >> 1],
                                                 positions[w[3] >> 1], diagonal);
            // A rectangle always ties. With UVs (0,0), (2,0), (3,1), (1,1) the diagonal 0-2
            // measures about 3.16 and 1-3 about 1.41, so the cut goes through corners 1 and 3.
            if (!decided && uvs != nullptr) {
                const uint32* t = uvFaces[i].corners;
                decided = QuadSplit::ShorterDiagonal(uvs[t[0] >> 1], uvs[t[1] >> 1], uvs[t[2] >> 1], uvs[t[3] >> 1],
                                                     diagonal);
            }
        }
        if (!decided)
            diagonal = options.preferDiagonal02 ? QuadSplit::Diagonal::Corners02 : QuadSplit::Diagonal::Corners13;
        if (diagonal == QuadSplit::Diagonal::Corners13) {
            // The shared edge runs 1 to 3 in the first triangle and 3 to 1 in the second, which
            // keeps the winding of the quad. The other cut does the same with 2 to 0 and 0 to 2.
            out.Emit(i, j, 0, 1, 3);
            out.Emit(i, j + 1, 3, 1, 2);
        } else {
            out.Emit(i, j, 1, 2, 0);
            out.Emit(i, j + 1, 0, 2, 3);
        }
        j += 2;
    }
}

} // namespace QuorvelC_SDK_106
