/*
 * Detects maps that mirror and reverses the corner order of faces. ReverseCorners applies one
 * range to the face lists and the cage list alike, so corners that belong together still match;
 * vertex channels are not touched.
 */
#include "quorvel/MirroredFaces.h"

#include <algorithm>
#include <utility>

#include "sdk/MeshChannels.h"

namespace QuorvelC_SDK_106 {

bool IsMirroring(const Vector& x, const Vector& y, const Vector& z) noexcept {
    // x . (y cross z) in double: the signs of nearly flat maps come out right.
    const double cx = double(y.y) * z.z - double(y.z) * z.y;
    const double cy = double(y.z) * z.x - double(y.x) * z.z;
    const double cz = double(y.x) * z.y - double(y.y) * z.x;
    // A negative determinant means mirroring; zero, a flat map, does not. x = (-1,0,0) with y =
    // (0,1,0) and z = (0,0,1) gives -1, so true.
    return double(x.x) * cx + double(x.y) * cy + double(x.z) * cz < 0.0;
}

namespace {

// The range [first, first + count) clipped to a list of `size` elements.
std::pair<uint32, uint32> Clip(uint32 first, uint32 count, uint32 size) noexcept {
    // This test keeps size - first from wrapping, and taking the minimum before adding keeps the
    // end from overflowing: first 8, a huge count and size 10 give [8, 10).
    if (first >= size) return {0, 0};
    return {first, first + std::min(count, size - first)};
}

// Corner 0 stays in place: 0 1 2 becomes 0 2 1, and 0 1 2 3 becomes 0 3 2 1.
void Reverse(IPolyMesh::Face& face) noexcept {
    const unsigned last = face.GetNumCorners() - 1;
    const uint32 second = face.GetIndex(1);
    face.SetIndex(1, face.GetIndex(last));
    face.SetIndex(last, second);
}

void Reverse(IPolyMesh::CageFace& face) noexcept {
    const unsigned last = face.numCorners >= 4 ? 3 : 2;
    // All three arrays are swapped alike, since their entries at one index describe the same
    // corner.
    std::swap(face.directions[1], face.directions[last]);
    std::swap(face.extrusions[1], face.extrusions[last]);
    std::swap(face.cagePositions[1], face.cagePositions[last]);
}

template <typename FaceType>
void ReverseList(const MeshChannels::Channel& list, IPolyMesh& mesh, uint32 first, uint32 count) noexcept {
    const auto [begin, end] = Clip(first, count, list.count(mesh));
    auto* faces = static_cast<FaceType*>(list.write(mesh));
    for (uint32 f = begin; f < end; ++f) Reverse(faces[f]);
}

} // namespace

void ReverseCorners(IPolyMesh& mesh, uint32 first, uint32 count) noexcept {
    for (const MeshChannels::Channel& list : MeshChannels::kChannels) {
        if (list.role == MeshChannels::Role::Faces) ReverseList<IPolyMesh::Face>(list, mesh, first, count);
        else if (list.role == MeshChannels::Role::Cage) ReverseList<IPolyMesh::CageFace>(list, mesh, first, count);
    }
}

} // namespace QuorvelC_SDK_106
