// The UV sphere of the tangent benchmarks, built through the mesh interface
// alone, so that a calculator of another version of the SDK can be timed on
// the same mesh (bench/baseline/).
#pragma once

#include <cmath>

#include "quorvel/sdk.h"

namespace benchsupport {

// The large sphere of the tangent benchmarks: 2 000 000 triangles.
inline constexpr unsigned kSphereStacks = 1000, kSphereSlices = 1000;

// Positions on the unit sphere with normal = position and (u, v) from the
// angles; the seam column and the pole rows repeat positions. 2 x stacks x
// slices triangles.
inline void MakeUvSphere(QuorvelC_SDK_106::IPolyMesh& mesh, unsigned stacks, unsigned slices) {
    using namespace QuorvelC_SDK_106;
    const float pi = 3.14159265f;
    for (uint32 i = 0; i <= stacks; ++i)
        for (uint32 j = 0; j <= slices; ++j) {
            const float theta = pi * float(i) / float(stacks), phi = 2.0f * pi * float(j % slices) / float(slices);
            const Vector p(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta));
            mesh.AddPosition(p);
            mesh.AddNormal(p);
            mesh.AddUV(Vector2(float(j) / float(slices), 1.0f - float(i) / float(stacks)));
        }
    auto at = [slices](uint32 i, uint32 j) { return i * (slices + 1) + j; };
    for (uint32 i = 0; i < stacks; ++i)
        for (uint32 j = 0; j < slices; ++j) {
            const uint32 tri[2][3] = {{at(i, j), at(i + 1, j), at(i + 1, j + 1)},
                                      {at(i, j), at(i + 1, j + 1), at(i, j + 1)}};
            for (const auto& t : tri) {
                IPolyMesh::Face f;
                for (uint32 k = 0; k < 3; ++k)
                    f.SetIndex(k, t[k]);
                mesh.AddPositionFace(f);
                mesh.AddNormalFace(f);
                mesh.AddUVFace(f);
            }
        }
}

} // namespace benchsupport
