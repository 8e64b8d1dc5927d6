// Unindexed triangle or quad meshes for the tangent tests: every corner
// carries its own position, normal and texcoord.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mikktest {

struct Soup {
    std::string name;
    int cornersPerFace = 3;      // 3 (triangles) or 4 (quads)
    std::vector<float> position; // 3 per corner
    std::vector<float> normal;   // 3 per corner
    std::vector<float> texcoord; // 2 per corner

    std::size_t Corners() const { return position.size() / 3; }
    std::size_t Faces() const { return Corners() / static_cast<std::size_t>(cornersPerFace); }
    void AddCorner(const float p[3], const float n[3], const float uv[2]);
};

// Generators. Every mesh is deterministic.
Soup SingleTriangle(bool mirrored);
// Grid over the unit square with a vertical UV seam in the middle and the
// right half mirrored in u.
Soup SeamedMirroredGrid(int cells);
// Torus with a UV seam along both wraps; triangles or (quads = true) quads.
Soup Torus(int rings, int sides, bool quads);
// UV sphere: pole rows are triangle fans whose corner vertices coincide.
Soup UvSphere(int stacks, int slices);
// Disc whose centre corner is shared by every triangle.
Soup Fan(int segments);
// Three triangles around one corner, of one orientation: the first one's
// tangent at right angles to the other two's, which are opposite. The corner
// splits into two sub-groups under any threshold.
Soup OpposedTangents();
// Degenerate triangles (two or three equal positions), zero-area UV
// triangles, duplicated triangles and edges shared by three triangles,
// mixed with healthy ones.
Soup Awkward();
// Random mesh on a small lattice so that many corners weld, with signed
// zeros, random UV flips and shared edges; seeded. Quads (cornersPerFace 4)
// include degenerate halves and halves of opposite orientation.
Soup LatticeNoise(int faces, std::uint32_t seed, int cornersPerFace = 3);

// LatticeNoise with a NaN in the y or z position of every 11th corner.
Soup LatticeWithNaNs(int triangles, std::uint32_t seed);

// Splits a quad soup into triangles the way the generator splits each quad
// (shorter texture diagonal, then shorter position diagonal, then 0-2).
// corner[k] gives, for triangle corner k, the quad corner index it came from.
Soup SplitQuads(const Soup& quads, std::vector<std::size_t>& corner);

} // namespace mikktest
