/*
 * Stores a triangle mesh in private arrays and mirrors them in public pointers and counts such as
 * verts, numVerts and tvFace. Methods that resize or replace those arrays call Reseat afterwards,
 * because the old pointers may then be stale. Map channels carry their own vertices and faces, and
 * channel 1 is also the one seen through tVerts and tvFace. Normals are guarded by validity flags,
 * which resizing the vertices or faces clears; code that moves vertices through verts has to call
 * InvalidateGeomCache itself.
 */
#include "max/Mesh.h"

#include <algorithm>
#include <new>

#include "max/MeshNormalSpec.h"

namespace {

// Resizes `v` to `count`, keeping the first elements only when asked; new
// elements are zero. Leaves `v` unchanged on failure.
template <typename T>
bool Size(ZeroedArray<T>& v, int count, BOOL keep) {
    if (count < 0) return false;
    return keep ? v.Resize(static_cast<std::size_t>(count)) : v.Reset(static_cast<std::size_t>(count));
}

} // namespace

// Channels 0 and 1 exist from the start, and Reseat relies on it when it reads maps_[1].
Mesh::Mesh() : maps_(2) {}

Mesh::Mesh(const Mesh& other)
    : vertArray_(other.vertArray_),
      faceArray_(other.faceArray_),
      maps_(other.maps_),
      static_(other.static_) {
    if (other.normalSpec_) {
        normalSpec_ = std::make_unique<MeshNormalSpec>(*other.normalSpec_);
        normalSpec_->SetParent(this);
    }
    Reseat();
}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this != &other) {
        // Copying comes first and may throw, at which point this mesh is still unchanged; the
        // swaps then take over the finished arrays and `copy` releases the old ones.
        Mesh copy(other);
        vertArray_.swap(copy.vertArray_);
        faceArray_.swap(copy.faceArray_);
        maps_.swap(copy.maps_);
        normalSpec_.swap(copy.normalSpec_);
        // The swapped-in spec still names `copy` as its parent, which dies at the end of this
        // block.
        if (normalSpec_) normalSpec_->SetParent(this);
        static_ = copy.static_;
        InvalidateTopologyCache();
        Reseat();
    }
    return *this;
}

Mesh::~Mesh() = default;

// Empty arrays are shown as null pointers, and an unsupported channel 1 as zero texture vertices.
void Mesh::Reseat() {
    numVerts = static_cast<int>(vertArray_.size());
    verts = vertArray_.empty() ? nullptr : vertArray_.data();
    numFaces = static_cast<int>(faceArray_.size());
    faces = faceArray_.empty() ? nullptr : faceArray_.data();
    MapChannel& texture = maps_[1];
    numTVerts = texture.supported ? static_cast<int>(texture.verts.size()) : 0;
    tVerts = texture.supported && !texture.verts.empty() ? texture.verts.data() : nullptr;
    tvFace = texture.supported && !texture.faces.empty() ? texture.faces.data() : nullptr;
}

BOOL Mesh::setNumVerts(int count, BOOL keep, BOOL) {
    if (!Size(vertArray_, count, keep)) return FALSE;
    InvalidateGeomCache();
    Reseat();
    return TRUE;
}

BOOL Mesh::setNumFaces(int count, BOOL keep, BOOL) {
    if (count < 0) return FALSE;
    // Size every face array on the side first, so that a failure changes
    // nothing; then swap them in.
    ZeroedArray<Face> newFaces;
    std::vector<ZeroedArray<TVFace>> newMapFaces(maps_.size());
    try {
        // With keep, the existing faces are copied first and Size then extends or cuts the copy:
        // 10 faces grown to 12 keep the first 10 and gain two zeroed ones.
        if (keep) newFaces = faceArray_;
        if (!Size(newFaces, count, keep)) return FALSE;
        for (std::size_t c = 0; c < maps_.size(); ++c) {
            // Texture faces run parallel to mesh faces, so each supported channel gets the same
            // count.
            if (!maps_[c].supported) continue;
            if (keep) newMapFaces[c] = maps_[c].faces;
            if (!Size(newMapFaces[c], count, keep)) return FALSE;
        }
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    faceArray_.swap(newFaces);
    for (std::size_t c = 0; c < maps_.size(); ++c)
        if (maps_[c].supported) maps_[c].faces.swap(newMapFaces[c]);
    InvalidateTopologyCache();
    Reseat();
    return TRUE;
}

BOOL Mesh::setNumTVerts(int count, BOOL keep) {
    setMapSupport(1, TRUE);
    return setNumMapVerts(1, count, keep);
}

BOOL Mesh::setNumTVFaces(int count, BOOL keep, int oldCount) {
    setMapSupport(1, TRUE);
    return setNumMapFaces(1, count, keep, oldCount);
}

// Answers null both for a number out of range and for an unsupported channel, so the map methods
// need only one test.
Mesh::MapChannel* Mesh::Channel(int channel) {
    if (channel < 0 || channel >= static_cast<int>(maps_.size())) return nullptr;
    MapChannel& map = maps_[static_cast<std::size_t>(channel)];
    return map.supported ? &map : nullptr;
}

const Mesh::MapChannel* Mesh::Channel(int channel) const {
    return const_cast<Mesh*>(this)->Channel(channel);
}

int Mesh::getNumMaps() const {
    // The answer is never below 2; with channel 5 the highest supported, it is 6.
    int count = 2;
    for (int c = 0; c < static_cast<int>(maps_.size()); ++c)
        if (maps_[static_cast<std::size_t>(c)].supported) count = std::max(count, c + 1);
    return count;
}

BOOL Mesh::mapSupport(int channel) const {
    return Channel(channel) != nullptr ? TRUE : FALSE;
}

// Turning on a channel that is already on keeps its data; turning one off discards its vertices
// and faces.
void Mesh::setMapSupport(int channel, BOOL support) {
    if (channel < 0 || channel >= MAX_MESHMAPS) return;
    if (support) {
        if (Channel(channel) != nullptr) return;
        if (static_cast<int>(maps_.size()) <= channel) maps_.resize(static_cast<std::size_t>(channel) + 1);
        // The channel is built aside, so that if the allocation fails it stays unsupported instead
        // of half made.
        MapChannel fresh;
        fresh.supported = true;
        if (!fresh.faces.Reset(faceArray_.size())) throw std::bad_alloc();
        maps_[static_cast<std::size_t>(channel)] = std::move(fresh);
    } else if (channel < static_cast<int>(maps_.size())) {
        maps_[static_cast<std::size_t>(channel)] = MapChannel();
    }
    Reseat();
}

int Mesh::getNumMapVerts(int channel) const {
    const MapChannel* map = Channel(channel);
    return map != nullptr ? static_cast<int>(map->verts.size()) : 0;
}

BOOL Mesh::setNumMapVerts(int channel, int count, BOOL keep) {
    MapChannel* map = Channel(channel);
    if (map == nullptr || !Size(map->verts, count, keep)) return FALSE;
    Reseat();
    return TRUE;
}

int Mesh::getNumMapFaces(int channel) const {
    const MapChannel* map = Channel(channel);
    return map != nullptr ? static_cast<int>(map->faces.size()) : 0;
}

BOOL Mesh::setNumMapFaces(int channel, int count, BOOL keep, int) {
    MapChannel* map = Channel(channel);
    if (map == nullptr || !Size(map->faces, count, keep)) return FALSE;
    Reseat();
    return TRUE;
}

UVVert* Mesh::mapVerts(int channel) {
    MapChannel* map = Channel(channel);
    return map != nullptr && !map->verts.empty() ? map->verts.data() : nullptr;
}

TVFace* Mesh::mapFaces(int channel) {
    MapChannel* map = Channel(channel);
    return map != nullptr && !map->faces.empty() ? map->faces.data() : nullptr;
}

void Mesh::InvalidateEdgeList() {
    InvalidateTopologyCache();
}

void Mesh::InvalidateGeomCache() {
    faceNormalsValid_ = false;
    renderNormalsValid_ = false;
}

void Mesh::InvalidateTopologyCache() {
    InvalidateGeomCache();
}

Point3 Mesh::FaceNormal(DWORD f, BOOL normalize) const {
    if (f >= faceArray_.size()) return Point3();
    const Face& face = faceArray_[f];
    for (DWORD v : face.v)
        if (v >= vertArray_.size()) return Point3();
    const Point3& a = vertArray_[face.v[0]];
    // Corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1); without normalizing, the length is twice the
    // triangle's area.
    const Point3 n = (vertArray_[face.v[1]] - a) ^ (vertArray_[face.v[2]] - a);
    return normalize ? n.Normalize() : n;
}

void Mesh::BuildFaceNormals() {
    faceNormals_.resize(faceArray_.size());
    for (std::size_t f = 0; f < faceArray_.size(); ++f) faceNormals_[f] = FaceNormal(static_cast<DWORD>(f), TRUE);
    faceNormalsValid_ = true;
}

// Rebuilds the normals of all faces when they are stale. The index is not checked and must be
// below the face count; the reference may dangle once that count changes and the normals are
// rebuilt.
Point3& Mesh::getFaceNormal(int f) {
    if (!faceNormalsValid_) BuildFaceNormals();
    return faceNormals_[static_cast<std::size_t>(f)];
}

void Mesh::checkNormals(BOOL) {
    if (!renderNormalsValid_) buildNormals();
}

// Answers null while the render normals are stale, so checkNormals has to run first.
RVertex* Mesh::getRVertPtr(int vertex) {
    if (!renderNormalsValid_ || vertex < 0 || vertex >= static_cast<int>(rVerts_.size())) return nullptr;
    return &rVerts_[static_cast<std::size_t>(vertex)];
}

void Mesh::SpecifyNormals() {
    if (!normalSpec_) {
        normalSpec_ = std::make_unique<MeshNormalSpec>();
        normalSpec_->SetParent(this);
    }
}

MeshNormalSpec* Mesh::GetSpecifiedNormals() { return normalSpec_.get(); }
const MeshNormalSpec* Mesh::GetSpecifiedNormals() const { return normalSpec_.get(); }

// Pointers obtained earlier from GetSpecifiedNormals are dead after this.
void Mesh::ClearSpecifiedNormals() {
    normalSpec_.reset();
    InvalidateGeomCache();
}
