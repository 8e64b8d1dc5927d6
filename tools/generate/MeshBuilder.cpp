/*
 * Samples surfaces into one vertex list and one triangle list, then copies both into a poly mesh.
 * Each AddGrid call appends its own vertices and offsets its indices by those already there, so
 * patches share no vertices. WriteTo can use one index triple for each face list because a vertex
 * carries its position, UV, normal and tangent together.
 */
#include "generate/MeshBuilder.h"

#include <cmath>

namespace sbm_generate {

using namespace QuorvelC_SDK_106;

namespace {

Vector Cross(const Vector& a, const Vector& b) {
    return Vector(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

Vector Along(const Vector& p, const Vector& d, float t) { return Vector(p.x + d.x * t, p.y + d.y * t, p.z + d.z * t); }

// Maps [-1, 1] to a byte: -1 gives 0, 0 gives 127.5 and rounds to 128, 1 gives 255.
uint32 ChannelByte(float c) { return static_cast<uint32>(std::lround((c * 0.5f + 0.5f) * 255.0f)) & 0xFFu; }

IPolyMesh::Face MakeFace(const std::array<uint32, 3>& t) {
    IPolyMesh::Face f;
    for (unsigned k = 0; k < 3; ++k) f.SetIndex(k, t[k]);
    return f;
}

} // namespace

void MeshBuilder::AddGrid(unsigned columns, unsigned rows, const Surface& surface, bool firstRowCollapsed,
                          bool lastRowCollapsed) {
    const auto first = static_cast<uint32>(vertices.size());
    // Both loops include their end value, so u and v reach exactly 1. A closed surface therefore
    // gets separate vertices at u = 0 and u = 1, which keeps its texture from running backwards
    // across the seam. Both counts must be at least 1, as they are divisors here.
    for (unsigned j = 0; j <= rows; ++j) {
        const float v = float(j) / float(rows);
        for (unsigned i = 0; i <= columns; ++i) {
            const float u = float(i) / float(columns);
            vertices.push_back(Vertex{surface(u, v), Vector2(u, v)});
        }
    }
    // Rows are stored one after another with columns + 1 vertices each: with 2 columns, at(1, 1)
    // is first + 4.
    const auto at = [&](unsigned i, unsigned j) { return first + j * (columns + 1) + i; };
    for (unsigned j = 0; j < rows; ++j) {
        for (unsigned i = 0; i < columns; ++i) {
            const uint32 a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            // In a collapsed first row a and b lie on the same point, in a collapsed last row c
            // and d do; the triangle holding both would have no area.
            if (!(firstRowCollapsed && j == 0)) triangles.push_back({a, b, c});
            if (!(lastRowCollapsed && j == rows - 1)) triangles.push_back({a, c, d});
        }
    }
}

bool MeshBuilder::WriteTo(IPolyMesh& mesh, const ShapeOptions& options) const {
    const auto nv = static_cast<uint32>(vertices.size());
    const auto nf = static_cast<uint32>(triangles.size());
    // Sizing comes before any writing, so a failed allocation returns before data is filled in,
    // though channels sized earlier keep their new size.
    if (!mesh.ResizePositions(nv) || !mesh.ResizeUVs(nv) || !mesh.ResizePositionFaces(nf) ||
        !mesh.ResizeUVFaces(nf) || !mesh.ResizeCageFaces(nf))
        return false;
    if (options.normals && (!mesh.ResizeNormals(nv) || !mesh.ResizeNormalFaces(nf))) return false;
    if (options.tangentBasis && (!mesh.ResizeTangents(nv) || !mesh.ResizeBinormals(nv) ||
                                 !mesh.ResizeTangentFaces(nf) || !mesh.ResizeBinormalFaces(nf)))
        return false;
    if (options.vertexColors && !mesh.ResizeVertexColors(nv)) return false;

    for (uint32 i = 0; i < nv; ++i) {
        const SurfacePoint& p = vertices[i].point;
        mesh.GetPositions()[i] = p.position;
        mesh.GetUVs()[i] = vertices[i].uv;
        if (options.normals) mesh.GetNormals()[i] = p.normal;
        if (options.tangentBasis) {
            mesh.GetTangents()[i] = p.tangent;
            // Surfaces face cross(du, dv), so normal x tangent points where v grows. On the plane,
            // (0, 1, 0) x (1, 0, 0) is (0, 0, -1), and z falls as v rises.
            mesh.GetBinormals()[i] = Cross(p.normal, p.tangent);
        }
        // Alpha is in the top byte, then x, y and z: the normal (0, 1, 0) becomes 0xFF80FF80.
        if (options.vertexColors)
            mesh.GetVertexColors()[i] = 0xFF000000u | (ChannelByte(p.normal.x) << 16) |
                                        (ChannelByte(p.normal.y) << 8) | ChannelByte(p.normal.z);
    }
    for (uint32 f = 0; f < nf; ++f) {
        const IPolyMesh::Face face = MakeFace(triangles[f]);
        mesh.GetPositionFaces()[f] = face;
        mesh.GetUVFaces()[f] = face;
        if (options.normals) mesh.GetNormalFaces()[f] = face;
        if (options.tangentBasis) {
            mesh.GetTangentFaces()[f] = face;
            mesh.GetBinormalFaces()[f] = face;
        }
        IPolyMesh::CageFace cage;
        for (unsigned k = 0; k < 3; ++k) {
            const SurfacePoint& p = vertices[triangles[f][k]].point;
            cage.directions[k] = p.normal;
            cage.extrusions[k] = cageExtrusion;
            cage.cagePositions[k] = Along(p.position, p.normal, cageExtrusion);
        }
        // A cage face has four corner slots; a triangle leaves the last one zeroed and states 3
        // corners.
        cage.directions[3] = cage.cagePositions[3] = Vector(0.0f, 0.0f, 0.0f);
        cage.extrusions[3] = 0.0f;
        cage.numCorners = 3;
        mesh.GetCageFaces()[f] = cage;
    }
    return true;
}

} // namespace sbm_generate
