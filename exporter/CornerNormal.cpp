/*
 * Picks the shading normal for one corner of a face from the mesh's render vertices: a specified
 * normal first, then one matching the face's smoothing group, and otherwise the face's own normal.
 */
#include "exporter/CornerNormal.h"

namespace Quorvel_3dsmax_sbm_exporter {

namespace {

// The normal of the vertex's smoothing group that serves a face with the
// smoothing bits `faceGroup`, or null.
const RNormal* GroupNormal(const RVertex& rv, int count, DWORD faceGroup) {
    if (rv.ern == nullptr) return nullptr;
    for (int i = 0; i < count; ++i)
        if (rv.ern[i].getSmGroup() == faceGroup) return &rv.ern[i];
    // An exact match wins over a shared bit: with normals for groups 3 and 2, a face in group 2
    // takes the second, while a face in group 1 falls to this pass and takes the first.
    for (int i = 0; i < count; ++i)
        if ((rv.ern[i].getSmGroup() & faceGroup) != 0) return &rv.ern[i];
    return nullptr;
}

} // namespace

Point3 GetCornerNormal(Mesh* mesh, int nFace, int nVertex) {
    const Face& face = mesh->faces[nFace];
    const RVertex* rv = mesh->getRVertPtr(static_cast<int>(face.v[nVertex]));
    if (rv == nullptr) return mesh->FaceNormal(static_cast<DWORD>(nFace), TRUE);

    Point3 n;
    const int count = rv->NormalCount();
    const DWORD group = face.getSmGroup();
    if ((rv->rFlags & SPECIFIED_NORMAL) != 0) {
        n = rv->rn.getNormal();
    } else if (count > 0 && group != 0) {
        if (count == 1) {
            n = rv->rn.getNormal();
        } else {
            const RNormal* chosen = GroupNormal(*rv, count, group);
            n = chosen != nullptr ? chosen->getNormal() : mesh->getFaceNormal(nFace);
        }
    } else {
        n = mesh->getFaceNormal(nFace);
    }
    return Normalize(n);
}

} // namespace Quorvel_3dsmax_sbm_exporter
