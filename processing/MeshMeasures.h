#pragma once

#include "quorvel/PolyMeshChannels.h"
#include "quorvel/sdk/Bounds.h"

namespace QuorvelC_SDK_106::MeshMeasures {

// The largest |extrusion| over the used corners of every cage face.
float MaxCageExtrusion(const MeshStorage& storage) noexcept;
// MiB held by the channels and face lists (element counts times sizes).
float MemoryUsage(const MeshStorage& storage) noexcept;
// Positions, cage positions and extrusions times factor.
void Scale(MeshStorage& storage, float factor) noexcept;
// The box of the positions and the largest distance of one from the origin.
void ComputeBounds(const MeshStorage& storage, Bounds& box, float& radius) noexcept;

} // namespace QuorvelC_SDK_106::MeshMeasures
