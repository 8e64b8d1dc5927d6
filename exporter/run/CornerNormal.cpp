/*
 * Decides which normal a face corner shows, first choosing a source among the vertex's render
 * normals and the face normal, then turning that source into a unit vector. The render normals
 * must have been built beforehand.
 */
#include "exporter/CornerNormal.h"

#include "CornerNormalSource.h"

namespace Quorvel_3dsmax_sbm_exporter {

namespace {

// The normal of the vertex's smoothing group that serves a face with the
// smoothing bits `faceGroup`, or null.
const RNormal* GroupNormal(const RVertex& rv, int count, DWORD faceGroup) {
    if (rv.ern == nullptr) return nullptr;
    // An exact match of all bits wins over a shared bit. For face bits 2 and normals with groups 3
    // and 2 the second is taken; with 3 and 4 it is the first, since 3 & 2 is not zero.
    for (int i = 0; i < count; ++i)
        if (rv.ern[i].getSmGroup() == faceGroup) return &rv.ern[i];
    for (int i = 0; i < count; ++i)
        if ((rv.ern[i].getSmGroup() & faceGroup) != 0) return &rv.ern[i];
    return nullptr;
}

} // namespace

CornerNormalSource ChooseCornerNormal(Mesh* mesh, int nFace, int nVertex) {
    const Face& face = mesh->faces[nFace];
    const RVertex* rv = mesh->getRVertPtr(static_cast<int>(face.v[nVertex]));
    if (rv == nullptr) return {CornerNormalSource::Computed, nullptr};

    const int count = rv->NormalCount();
    const DWORD group = face.getSmGroup();
    // An explicitly specified normal overrides smoothing groups, even for a face in group 0.
    if ((rv->rFlags & SPECIFIED_NORMAL) != 0) return {CornerNormalSource::VertexNormal, &rv->rn.getNormal()};
    if (count > 0 && group != 0) {
        if (count == 1) return {CornerNormalSource::VertexNormal, &rv->rn.getNormal()};
        const RNormal* chosen = GroupNormal(*rv, count, group);
        if (chosen != nullptr) return {CornerNormalSource::GroupNormal, &chosen->getNormal()};
    }
    // Reached by faces without a smoothing group and by those that share no bit with the vertex's
    // normals.
    return {CornerNormalSource::FaceNormal, &mesh->getFaceNormal(nFace)};
}

Point3 NormalOf(Mesh* mesh, int nFace, const CornerNormalSource& source) {
    if (source.normal == nullptr) return mesh->FaceNormal(static_cast<DWORD>(nFace), TRUE);
    return Normalize(*source.normal);
}

Point3 GetCornerNormal(Mesh* mesh, int nFace, int nVertex) {
    return NormalOf(mesh, nFace, ChooseCornerNormal(mesh, nFace, nVertex));
}

} // namespace Quorvel_3dsmax_sbm_exporter
