// Whole-mesh measures of the poly mesh: cage extrusion, memory, scale, bounds.

#include <cmath>

#include "processing/MeshMeasures.h"
#include "sdk/MeshChannels.h"

namespace QuorvelC_SDK_106::MeshMeasures {

namespace {

// A cage face read from a file may claim more corners than it has room for.
unsigned UsedCageCorners(const IPolyMesh::CageFace& face) noexcept { return face.numCorners < 4 ? face.numCorners : 4; }

} // namespace

// Reads through UsedCageCorners, so a claimed count above four never indexes past the four
// extrusions. A mesh without cage faces gives 0.
float MaxCageExtrusion(const MeshStorage& m) noexcept {
    float largest = 0.0f;
    for (const IPolyMesh::CageFace& face : m.cageFaces) {
        for (unsigned k = 0; k < UsedCageCorners(face); ++k) {
            // Inward extrusions count by size: -3 beats 2. A NaN fails the comparison below and is
            // passed over.
            const float e = std::fabs(face.extrusions[k]);
            if (e > largest) largest = e;
        }
    }
    return largest;
}

float MemoryUsage(const MeshStorage& m) noexcept {
    // Each product is formed in 64 bits before it becomes a float: 400,000,000 positions of 12
    // bytes are 4.8e9 bytes, more than 32 bits hold.
    float sum = 0.0f;
    for (const MeshChannels::Channel& c : MeshChannels::kChannels)
        sum += static_cast<float>(static_cast<uint64>(static_cast<uint32>(c.stored(m))) * c.elementSize);
    return sum * 9.5367431640625e-7f; // 2^-20
}

void Scale(MeshStorage& m, float factor) noexcept {
    if (factor == 1.0f) return;
    for (Vector& p : m.positions)
        p = Vector(p.x * factor, p.y * factor, p.z * factor);
    // Extrusions are lengths along the cage directions, so they scale with the positions while the
    // directions stay as they are.
    for (IPolyMesh::CageFace& face : m.cageFaces) {
        for (unsigned k = 0; k < UsedCageCorners(face); ++k) {
            Vector& c = face.cagePositions[k];
            c = Vector(c.x * factor, c.y * factor, c.z * factor);
            face.extrusions[k] *= factor;
        }
    }
}

void ComputeBounds(const MeshStorage& m, Bounds& box, float& radius) noexcept {
    // Without a position there is nothing to replace the values Reset leaves, so the box collapses
    // to the origin.
    if (m.positions.empty()) {
        box.min = box.max = Vector(0.0f, 0.0f, 0.0f);
        box.needsUpdate = false;
        radius = 0.0f;
        return;
    }
    Bounds work;
    work.Reset();
    float largest = 0.0f;
    for (const Vector& p : m.positions) {
        // Written so that a NaN component leaves the box as it was.
        if (p.x < work.min.x) work.min.x = p.x;
        if (p.y < work.min.y) work.min.y = p.y;
        if (p.z < work.min.z) work.min.z = p.z;
        if (p.x > work.max.x) work.max.x = p.x;
        if (p.y > work.max.y) work.max.y = p.y;
        if (p.z > work.max.z) work.max.z = p.z;
        // Measured from the origin, not the box's centre: a single point (3, 4, 0) has a box
        // without extent but radius 5.
        const float length = std::sqrt((p.x * p.x + p.y * p.y) + p.z * p.z);
        if (length > largest) largest = length;
    }
    work.Derive();
    box = work;
    radius = largest;
}

} // namespace QuorvelC_SDK_106::MeshMeasures
