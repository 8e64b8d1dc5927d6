#pragma once

#include <array>
#include <functional>
#include <vector>

#include "generate/Shapes.h"

namespace sbm_generate {

// A point of a parametric surface with its unit normal and unit tangent
// (the direction in which u grows).
struct SurfacePoint {
    QuorvelC_SDK_106::Vector position, normal, tangent;
};

// Collects vertices and triangles of parametric patches, then writes them
// into a poly mesh.
class MeshBuilder {
public:
    using Surface = std::function<SurfacePoint(float u, float v)>;

    // Samples surface on a (columns + 1) x (rows + 1) grid over [0, 1]^2 and
    // adds two triangles per cell, facing the side that cross(du, dv) points
    // to. A collapsed first or last row (a pole) gets one triangle per cell.
    void AddGrid(unsigned columns, unsigned rows, const Surface& surface, bool firstRowCollapsed = false,
                 bool lastRowCollapsed = false);

    // Cage corners sit this far out along the vertex normals.
    void SetCageExtrusion(float extrusion) noexcept { cageExtrusion = extrusion; }

    bool WriteTo(QuorvelC_SDK_106::IPolyMesh& mesh, const ShapeOptions& options) const;

private:
    struct Vertex {
        SurfacePoint point;
        QuorvelC_SDK_106::Vector2 uv;
    };
    std::vector<Vertex> vertices;
    std::vector<std::array<QuorvelC_SDK_106::uint32, 3>> triangles;
    float cageExtrusion = 0.05f;
};

} // namespace sbm_generate
