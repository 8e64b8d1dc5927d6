// Whole-mesh measures of the poly mesh: cage extrusion, memory, scale, bounds.

#include <cmath>

#include "quorvel/HostPolyMesh.h"

namespace QuorvelC_SDK_106 {

namespace {

// A cage face read from a file may claim more corners than it has room for.
unsigned UsedCageCorners(const IPolyMesh::CageFace& face) noexcept { return face.numCorners < 4 ? face.numCorners : 4; }

} // namespace

float HostPolyMesh::GetMaxCageExtrusion() const {
    float largest = 0.0f;
    for (const CageFace& face : cageFaces) {
        for (unsigned k = 0; k < UsedCageCorners(face); ++k) {
            const float e = std::fabs(face.extrusions[k]);
            if (e > largest) largest = e;
        }
    }
    return largest;
}

float HostPolyMesh::GetMemoryUsage() const {
    const auto term = [](std::size_t count, uint64 elementSize) {
        return static_cast<float>(static_cast<uint64>(static_cast<uint32>(count)) * elementSize);
    };
    float sum = 0.0f;
    sum += term(positions.size(), sizeof(Vector));
    sum += term(normals.size(), sizeof(Vector));
    sum += term(tangents.size(), sizeof(Vector));
    sum += term(binormals.size(), sizeof(Vector));
    sum += term(uvs.size(), sizeof(Vector2));
    sum += term(vertexColors.size(), sizeof(uint32));
    sum += term(positionFaces.size(), sizeof(Face));
    sum += term(normalFaces.size(), sizeof(Face));
    sum += term(tangentFaces.size(), sizeof(Face));
    sum += term(binormalFaces.size(), sizeof(Face));
    sum += term(uvFaces.size(), sizeof(Face));
    sum += term(cageFaces.size(), sizeof(CageFace));
    return sum * 9.5367431640625e-7f; // 2^-20
}

void HostPolyMesh::Scale(float factor) {
    if (factor == 1.0f) return;
    for (Vector& p : positions)
        p = Vector(p.x * factor, p.y * factor, p.z * factor);
    for (CageFace& face : cageFaces) {
        for (unsigned k = 0; k < UsedCageCorners(face); ++k) {
            Vector& c = face.cagePositions[k];
            c = Vector(c.x * factor, c.y * factor, c.z * factor);
            face.extrusions[k] *= factor;
        }
    }
}

void HostPolyMesh::ComputeBounds(Bounds& box, float& radius) const {
    if (positions.empty()) {
        box.min = box.max = Vector(0.0f, 0.0f, 0.0f);
        box.needsUpdate = false;
        radius = 0.0f;
        return;
    }
    Bounds work;
    work.Reset();
    float largest = 0.0f;
    for (const Vector& p : positions) {
        // Written so that a NaN component leaves the box as it was.
        if (p.x < work.min.x) work.min.x = p.x;
        if (p.y < work.min.y) work.min.y = p.y;
        if (p.z < work.min.z) work.min.z = p.z;
        if (p.x > work.max.x) work.max.x = p.x;
        if (p.y > work.max.y) work.max.y = p.y;
        if (p.z > work.max.z) work.max.z = p.z;
        const float length = std::sqrt((p.x * p.x + p.y * p.y) + p.z * p.z);
        if (length > largest) largest = length;
    }
    work.Derive();
    box = work;
    radius = largest;
}

} // namespace QuorvelC_SDK_106
