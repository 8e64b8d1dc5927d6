/*
 * Builds the meshes the tangent tests run on, from single triangles to seeded noise. Corners are
 * added whole through AddCorner, which keeps the channels parallel: corner c has its position and
 * normal at 3c and its UV at 2c. There are no indices, so faces are connected only by corners that
 * hold equal values, and several builders take care to produce exactly equal ones. The thread
 * tests pin digests of results on some of these meshes, so a change to a value or to the order of
 * corners there changes the digest.
 */
#include "TriangleSoup.h"

#include <cmath>
#include <limits>
#include <random>

namespace mikktest {

// p and n give three floats and uv two. They must not point into this soup's own vectors, which
// may move as they grow.
void Soup::AddCorner(const float p[3], const float n[3], const float uv[2]) {
    position.insert(position.end(), p, p + 3);
    normal.insert(normal.end(), n, n + 3);
    texcoord.insert(texcoord.end(), uv, uv + 2);
}

namespace {

// The order position, normal, UV is what the brace initialisers below rely on.
struct Vtx {
    float p[3];
    float n[3];
    float uv[2];
};

void AddTri(Soup& s, const Vtx& a, const Vtx& b, const Vtx& c) {
    for (const Vtx* v : {&a, &b, &c})
        s.AddCorner(v->p, v->n, v->uv);
}

// The corners go round the quad in order. The soup's cornersPerFace has to be 4 for them to be
// read back as one face.
void AddQuad(Soup& s, const Vtx& a, const Vtx& b, const Vtx& c, const Vtx& d) {
    for (const Vtx* v : {&a, &b, &c, &d})
        s.AddCorner(v->p, v->n, v->uv);
}

constexpr float kPi = 3.14159265358979f;

} // namespace

Soup SingleTriangle(bool mirrored) {
    Soup s;
    s.name = mirrored ? "mirrored triangle" : "triangle";
    // A negative u turns the sign of the UV area, from +1 to -1, while the positions stay the
    // same.
    const float u1 = mirrored ? -1.0f : 1.0f;
    AddTri(s, {{0, 0, 0}, {0, 0, 1}, {0, 0}}, {{1, 0, 0}, {0, 0, 1}, {u1, 0}}, {{0, 1, 0}, {0, 0, 1}, {0, 1}});
    return s;
}

Soup SeamedMirroredGrid(int cells) {
    Soup s;
    s.name = "seamed mirrored grid";
    // rightSide affects the UV only, so both halves give identical positions and normals along the
    // seam.
    auto vtx = [&](int i, int j, bool rightSide) {
        const float x = static_cast<float>(i) / static_cast<float>(cells);
        const float y = static_cast<float>(j) / static_cast<float>(cells);
        // A gentle bump so that normals vary.
        const float z = 0.1f * std::sin(3.0f * x) * std::cos(2.0f * y);
        Vtx v{{x, y, z}, {0, 0, 1}, {0, 0}};
        // The normal is (-dz/dx, -dz/dy, 1) brought to unit length; for this bump dz/dx is 0.3
        // cos(3x) cos(2y) and dz/dy is -0.2 sin(3x) sin(2y).
        const float nx = -0.3f * std::cos(3.0f * x) * std::cos(2.0f * y);
        const float ny = 0.2f * std::sin(3.0f * x) * std::sin(2.0f * y);
        const float len = std::sqrt(nx * nx + ny * ny + 1.0f);
        v.n[0] = nx / len;
        v.n[1] = ny / len;
        v.n[2] = 1.0f / len;
        // Left half maps u = 2x; right half is mirrored: u = 2 - 2x. Both
        // sides meet at x = 0.5 with u = 1, but as different corners.
        v.uv[0] = rightSide ? 2.0f - 2.0f * x : 2.0f * x;
        v.uv[1] = y;
        return v;
    };
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            // With 12 cells, columns 0 to 5 are the left half and 6 to 11 the right, so the seam
            // lies on the column border at i = 6.
            const bool right = 2 * i >= cells;
            const Vtx a = vtx(i, j, right), b = vtx(i + 1, j, right);
            const Vtx c = vtx(i + 1, j + 1, right), d = vtx(i, j + 1, right);
            // The diagonal alternates like a chessboard, so the number of triangles meeting at a
            // grid point varies.
            if ((i + j) % 2 == 0) {
                AddTri(s, a, b, c);
                AddTri(s, a, c, d);
            } else {
                AddTri(s, a, b, d);
                AddTri(s, b, c, d);
            }
        }
    return s;
}

Soup Torus(int rings, int sides, bool quads) {
    Soup s;
    s.name = quads ? "torus quads" : "torus";
    s.cornersPerFace = quads ? 4 : 3;
    const float R = 1.0f, r = 0.35f;
    auto vtx = [&](int i, int j) {
        // i and j may equal rings / sides: same position, seam UV.
        const float u = 2.0f * kPi * static_cast<float>(i % rings) / static_cast<float>(rings);
        // The remainder makes j = sides give the same bits as j = 0, where the sine of a full turn
        // in floats would be slightly off. The UV below uses the plain i and j, so across the seam
        // u is 3 against 0 and v is 1 against 0.
        const float v = 2.0f * kPi * static_cast<float>(j % sides) / static_cast<float>(sides);
        const float cu = std::cos(u), su = std::sin(u), cv = std::cos(v), sv = std::sin(v);
        Vtx x{{(R + r * cv) * cu, (R + r * cv) * su, r * sv},
              {cv * cu, cv * su, sv},
              {static_cast<float>(i) / static_cast<float>(rings) * 3.0f,
               static_cast<float>(j) / static_cast<float>(sides)}};
        return x;
    };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < sides; ++j) {
            const Vtx a = vtx(i, j), b = vtx(i + 1, j), c = vtx(i + 1, j + 1), d = vtx(i, j + 1);
            if (quads) {
                AddQuad(s, a, b, c, d);
            } else {
                AddTri(s, a, b, c);
                AddTri(s, a, c, d);
            }
        }
    return s;
}

Soup UvSphere(int stacks, int slices) {
    Soup s;
    s.name = "uv sphere";
    auto vtx = [&](int i, int j) {
        const float theta = kPi * static_cast<float>(i) / static_cast<float>(stacks);
        const float phi = 2.0f * kPi * static_cast<float>(j % slices) / static_cast<float>(slices);
        const float st = std::sin(theta), ct = std::cos(theta);
        Vtx x{{st * std::cos(phi), st * std::sin(phi), ct},
              {st * std::cos(phi), st * std::sin(phi), ct},
              {static_cast<float>(j) / static_cast<float>(slices),
               1.0f - static_cast<float>(i) / static_cast<float>(stacks)}};
        // The sine of kPi is not exactly 0 in floats, and 0 times a negative cosine is -0, so the
        // computed pole would differ from slice to slice. Fixed values give all slices the same
        // pole, apart from the UV.
        if (i == 0 || i == stacks) { // exact poles
            x.p[0] = x.p[1] = x.n[0] = x.n[1] = 0.0f;
            x.p[2] = x.n[2] = (i == 0) ? 1.0f : -1.0f;
        }
        return x;
    };
    for (int i = 0; i < stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            const Vtx a = vtx(i, j), b = vtx(i + 1, j), c = vtx(i + 1, j + 1), d = vtx(i, j + 1);
            // Both triangles of every cell, so pole cells give one degenerate
            // triangle each (two corners on the pole).
            AddTri(s, a, b, c);
            // In the top row a and d are the pole and this triangle collapses; in the bottom row b
            // and c are, and the one above does. A 48 x 64 sphere has 6144 triangles, 128 of them
            // degenerate.
            AddTri(s, a, c, d);
        }
    return s;
}

Soup Fan(int segments) {
    Soup s;
    s.name = "fan";
    const Vtx centre{{0, 0, 0.2f}, {0, 0, 1}, {0.5f, 0.5f}};
    for (int k = 0; k < segments; ++k) {
        // The last triangle asks for q = segments, which wraps to 0 and closes the fan with
        // identical corners, UV included. The normals are of unit length, as 0.3 squared plus
        // 0.9539392 squared is 1.
        auto rim = [&](int q) {
            const float a = 2.0f * kPi * static_cast<float>(q % segments) / static_cast<float>(segments);
            Vtx v{{std::cos(a), std::sin(a), 0},
                  {0.3f * std::cos(a), 0.3f * std::sin(a), 0.9539392f},
                  {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}};
            return v;
        };
        AddTri(s, centre, rim(k), rim(k + 1));
    }
    return s;
}

Soup OpposedTangents() {
    Soup s;
    s.name = "opposed tangents";
    auto V = [](float x, float y, float u, float v) { return Vtx{{x, y, 0}, {0, 0, 1}, {u, v}}; };
    // Three triangles meet at c, joined along the edges to p1 and p2, and their UV areas all have
    // the same sign. The outer two both span 45 degrees at c and have exactly opposite tangents,
    // so with equal weights they cancel and leave that of the middle one.
    const Vtx c = V(0, 0, 0, 0), p0 = V(1, 0, -2, 0), p1 = V(1, 1, 1, -1), p2 = V(-1, 1, 2, 1), p3 = V(-1, 0, -1, 0);
    AddTri(s, c, p1, p2); // tangent (0, 1, 0)
    AddTri(s, c, p0, p1); // tangent (-1, 0, 0)
    AddTri(s, c, p2, p3); // tangent (1, 0, 0)
    return s;
}

Soup Awkward() {
    Soup s;
    s.name = "awkward";
    const float n[3] = {0, 0, 1};
    // All corners made here share one normal, so whether two of them are equal rests on position
    // and UV.
    auto V = [&](float x, float y, float z, float u, float v) {
        Vtx r{{x, y, z}, {n[0], n[1], n[2]}, {u, v}};
        return r;
    };
    // Healthy strip.
    AddTri(s, V(0, 0, 0, 0, 0), V(1, 0, 0, 1, 0), V(1, 1, 0, 1, 1));
    // Completes the unit square; the two triangles share the diagonal from (0,0) to (1,1).
    AddTri(s, V(0, 0, 0, 0, 0), V(1, 1, 0, 1, 1), V(0, 1, 0, 0, 1));
    // Degenerate: two equal positions, sharing welded corners with the strip.
    AddTri(s, V(1, 0, 0, 1, 0), V(1, 0, 0, 1, 0), V(1, 1, 0, 1, 1));
    // Degenerate with all three positions equal, not connected to anything.
    AddTri(s, V(5, 5, 5, 0.2f, 0.2f), V(5, 5, 5, 0.3f, 0.2f), V(5, 5, 5, 0.2f, 0.4f));
    // Zero UV area next to the strip (group-with-anything triangle).
    AddTri(s, V(1, 0, 0, 1, 0), V(2, 0, 0, 1, 0), V(1, 1, 0, 1, 1));
    // Zero UV area alone: no group to join.
    AddTri(s, V(7, 0, 0, 0.5f, 0.5f), V(8, 0, 0, 0.5f, 0.5f), V(7, 1, 0, 0.5f, 0.5f));
    // Exact duplicate of the first triangle.
    AddTri(s, V(0, 0, 0, 0, 0), V(1, 0, 0, 1, 0), V(1, 1, 0, 1, 1));
    // Butterfly: a third and fourth triangle on the edge (0,1)-(1,1).
    AddTri(s, V(0, 1, 0, 0, 1), V(1, 1, 0, 1, 1), V(0.5f, 1.5f, 0.5f, 0.5f, 1.5f));
    // Takes the edge in the other direction and folds down where the triangle above folds up.
    // Together with the strip, more than two triangles now use this edge, so they cannot simply be
    // paired.
    AddTri(s, V(1, 1, 0, 1, 1), V(0, 1, 0, 0, 1), V(0.5f, 1.5f, -0.5f, 0.5f, 1.5f));
    // Mirrored neighbour sharing an edge with opposite UV winding.
    AddTri(s, V(1, 0, 0, 1, 0), V(2, 1, 0, 0, 1), V(1, 1, 0, 1, 1));
    // Signed zeros: same corner written with -0 in position and normal.
    {
        Vtx a{{-0.0f, 3, 0}, {-0.0f, 0, 1}, {0, 0}}, b{{1, 3, 0}, {0, -0.0f, 1}, {1, 0}},
            c{{0, 4, 0}, {0, 0, 1}, {0, 1}};
        // a2 equals a as numbers but not as bits. The two triangles share the edge to c only if -0
        // and +0 are taken as the same.
        Vtx a2{{0.0f, 3, 0}, {0.0f, 0, 1}, {0, 0}}, d{{-1, 3.5f, 0}, {0, 0, 1}, {-0.5f, 0.5f}};
        AddTri(s, a, b, c);
        AddTri(s, a2, c, d);
    }
    // Tiny triangle whose UV area underflows.
    AddTri(s, V(3, 3, 0, 0, 0), V(3.5f, 3, 0, 1e-20f, 0), V(3, 3.5f, 0, 0, 1e-20f));
    return s;
}

// The same seed gives the same mesh with one standard library. The standard fixes the output of
// mt19937 but not how the distributions use it, so another library may build a different mesh.
Soup LatticeNoise(int triangles, std::uint32_t seed, int cornersPerFace) {
    Soup s;
    s.name = (cornersPerFace == 4 ? "lattice noise quads " : "lattice noise ") + std::to_string(seed);
    s.cornersPerFace = cornersPerFace;
    std::mt19937 rng(seed);
    // Positions fall on 6 steps per axis, 0 to 2.5, which is 216 places in all, so large meshes
    // overlap heavily. UVs use the same steps scaled to 0 to 1.25.
    std::uniform_int_distribution<int> coord(0, 5);
    std::uniform_int_distribution<int> pick(0, 15);
    // The number and order of the draws are part of the result: one more draw shifts all that
    // follow.
    auto corner = [&]() {
        Vtx v{};
        for (int k = 0; k < 3; ++k)
            v.p[k] = static_cast<float>(coord(rng)) * 0.5f;
        // Gives -0 whatever x was, in about one corner of 16.
        if (pick(rng) == 0) v.p[0] = -0.0f * v.p[0] - 0.0f; // signed zero
        // Normals from a small set, so that equal positions often weld.
        const int ni = pick(rng) % 3;
        // The third normal is the first with a -0, equal as a number but not in its bits.
        const float nn[3][3] = {{0, 0, 1}, {0.6f, 0, 0.8f}, {0, -0.0f, 1}};
        for (int k = 0; k < 3; ++k)
            v.n[k] = nn[ni][k];
        v.uv[0] = static_cast<float>(coord(rng)) * 0.25f;
        v.uv[1] = static_cast<float>(coord(rng)) * 0.25f;
        // Two draws in 16 mirror u, and a u of 0 becomes -0.
        if (pick(rng) < 2) v.uv[0] = -v.uv[0];
        return v;
    };
    // Build from a pool so that corners repeat exactly and edges are shared.
    std::vector<Vtx> pool;
    // 67 triangles draw from 36 corners, so a corner is used between five and six times on
    // average. The 3 keeps the pool filled even for no triangles, where size() - 1 below would
    // otherwise wrap.
    for (int k = 0; k < triangles / 2 + 3; ++k)
        pool.push_back(corner());
    std::uniform_int_distribution<std::size_t> from(0, pool.size() - 1);
    for (int t = 0; t < triangles; ++t) {
        // One draw per statement keeps their order fixed, which several draws among a call's
        // arguments would not. The same entry can come up twice in a face, which makes it
        // degenerate.
        const Vtx& a = pool[from(rng)];
        const Vtx& b = pool[from(rng)];
        const Vtx& c = pool[from(rng)];
        if (cornersPerFace == 4)
            AddQuad(s, a, b, c, pool[from(rng)]);
        else
            AddTri(s, a, b, c);
    }
    return s;
}

Soup LatticeWithNaNs(int triangles, std::uint32_t seed) {
    Soup s = LatticeNoise(triangles, seed);
    s.name = "lattice with NaNs " + std::to_string(seed);
    // Hits corners 0, 11, 22 and so on, in y and z by turns and never in x. As 11 is no multiple
    // of 3, the NaN also moves between the corners of a triangle: first in triangle 0, third in
    // triangle 3, second in triangle 7.
    for (std::size_t c = 0; c < s.Corners(); c += 11)
        s.position[3 * c + 1 + (c / 11) % 2] = std::numeric_limits<float>::quiet_NaN();
    return s;
}

// q must have four corners per face. corner is emptied first and then gets six entries per quad,
// each the index in q that the new corner was copied from.
Soup SplitQuads(const Soup& q, std::vector<std::size_t>& corner) {
    Soup s;
    s.name = q.name + " split";
    corner.clear();
    auto lenSq2 = [&](std::size_t a, std::size_t b) {
        const float dx = q.texcoord[2 * b] - q.texcoord[2 * a], dy = q.texcoord[2 * b + 1] - q.texcoord[2 * a + 1];
        return dx * dx + dy * dy + 0.0f;
    };
    auto lenSq3 = [&](std::size_t a, std::size_t b) {
        float r = 0;
        for (int k = 0; k < 3; ++k) {
            const float d = q.position[3 * b + k] - q.position[3 * a + k];
            r = r + d * d;
        }
        return r;
    };
    for (std::size_t f = 0; f < q.Faces(); ++f) {
        const std::size_t c0 = 4 * f;
        const float t02 = lenSq2(c0, c0 + 2), t13 = lenSq2(c0 + 1, c0 + 3);
        // The shorter UV diagonal is the cut. If they tie, or a NaN makes both comparisons false,
        // the shorter diagonal in space decides, and corners 0 and 2 win a tie there too. A unit
        // square with unit UVs ties both times and is cut from 0 to 2.
        bool d02 = t02 < t13 ? true : (t13 < t02 ? false : !(lenSq3(c0 + 1, c0 + 3) < lenSq3(c0, c0 + 2)));
        // Both orders keep the quad's winding. Quad 5 starts at corner 20, so a cut from 1 to 3
        // gives 20, 21, 23 and 21, 22, 23.
        const int order02[6] = {0, 1, 2, 0, 2, 3}, order13[6] = {0, 1, 3, 1, 2, 3};
        for (int k = 0; k < 6; ++k) {
            const std::size_t src = c0 + static_cast<std::size_t>(d02 ? order02[k] : order13[k]);
            s.AddCorner(&q.position[3 * src], &q.normal[3 * src], &q.texcoord[2 * src]);
            corner.push_back(src);
        }
    }
    return s;
}

} // namespace mikktest
