#include "SmoothingGroups.h"

#include <algorithm>
#include <bit>
#include <numeric>

namespace maxscene {

namespace {

using Index = std::uint32_t;

// Faces at each vertex (a face once per corner there), as offsets and a list.
struct VertexFaces {
    std::vector<Index> start;
    std::vector<Index> face;

    VertexFaces(const PolygonList& p, Index vertexCount) : start(std::size_t(vertexCount) + 1, 0), face(p.vertex.size()) {
        for (Index v : p.vertex) ++start[v + 1];
        std::partial_sum(start.begin(), start.end(), start.begin());
        std::vector<Index> fill(start.begin(), start.end() - 1);
        for (Index f = 0; f < p.FaceCount(); ++f)
            for (Index c = p.start[f]; c < p.start[f + 1]; ++c) face[fill[p.vertex[c]]++] = f;
    }
    Index Count(Index v) const { return start[v + 1] - start[v]; }
};

struct DisjointSets {
    std::vector<Index> parent;
    explicit DisjointSets(Index n) : parent(n) { std::iota(parent.begin(), parent.end(), Index(0)); }
    Index Find(Index i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    }
    void Join(Index a, Index b) {
        a = Find(a), b = Find(b);
        if (a != b) parent[std::max(a, b)] = std::min(a, b);
    }
};

// The corner of face f at vertex v, or none.
constexpr Index kNone = ~Index(0);
Index CornerAt(const PolygonList& p, Index f, Index v) {
    for (Index c = p.start[f]; c < p.start[f + 1]; ++c)
        if (p.vertex[c] == v) return c;
    return kNone;
}

// Calls fn(g) for every other face that has the edge (a, b), scanning the
// faces of the endpoint with fewer of them.
template <class Fn> void ForFacesAcross(const PolygonList& p, const VertexFaces& vf, Index f, Index a, Index b, Fn fn) {
    const Index from = vf.Count(a) <= vf.Count(b) ? a : b, other = from == a ? b : a;
    Index last = kNone;
    for (Index i = vf.start[from]; i < vf.start[from + 1]; ++i) {
        const Index g = vf.face[i];
        if (g == f || g == last) continue;
        last = g;
        if (CornerAt(p, g, other) != kNone) fn(g);
    }
}

} // namespace

std::vector<DWORD> DeriveSmoothingGroups(const PolygonList& p, Index vertexCount, const aiVector3D* normals) {
    const Index faces = p.FaceCount();
    if (normals == nullptr) return std::vector<DWORD>(faces, 1);
    const VertexFaces vf(p, vertexCount);

    // Regions: faces joined across edges whose two ends carry equal normals.
    DisjointSets sets(faces);
    auto sameNormal = [&](Index f, Index g, Index v) {
        const Index cf = CornerAt(p, f, v), cg = CornerAt(p, g, v);
        const Index nf = p.source[cf], ng = p.source[cg];
        return nf == ng || normals[nf] == normals[ng];
    };
    for (Index f = 0; f < faces; ++f) {
        const Index first = p.start[f], end = p.start[f + 1];
        for (Index c = first; c < end; ++c) {
            const Index a = p.vertex[c], b = p.vertex[c + 1 < end ? c + 1 : first];
            if (a == b) continue;
            ForFacesAcross(p, vf, f, a, b, [&](Index g) {
                if (g > f && sameNormal(f, g, a) && sameNormal(f, g, b)) sets.Join(f, g);
            });
        }
    }
    std::vector<Index> region(faces);
    Index regions = 0;
    {
        std::vector<Index> number(faces, kNone);
        for (Index f = 0; f < faces; ++f) {
            const Index root = sets.Find(f);
            if (number[root] == kNone) number[root] = regions++;
            region[f] = number[root];
        }
    }

    // Faces of each region, and the distinct regions at each vertex.
    std::vector<Index> regionStart(std::size_t(regions) + 1, 0), regionFace(faces);
    for (Index f = 0; f < faces; ++f) ++regionStart[region[f] + 1];
    std::partial_sum(regionStart.begin(), regionStart.end(), regionStart.begin());
    {
        std::vector<Index> fill(regionStart.begin(), regionStart.end() - 1);
        for (Index f = 0; f < faces; ++f) regionFace[fill[region[f]]++] = f;
    }
    std::vector<Index> vertexRegionStart(std::size_t(vertexCount) + 1, 0), vertexRegion;
    vertexRegion.reserve(vf.face.size());
    for (Index v = 0; v < vertexCount; ++v) {
        const std::size_t from = vertexRegion.size();
        for (Index i = vf.start[v]; i < vf.start[v + 1]; ++i) vertexRegion.push_back(region[vf.face[i]]);
        std::sort(vertexRegion.begin() + std::ptrdiff_t(from), vertexRegion.end());
        vertexRegion.erase(std::unique(vertexRegion.begin() + std::ptrdiff_t(from), vertexRegion.end()), vertexRegion.end());
        vertexRegionStart[v + 1] = static_cast<Index>(vertexRegion.size());
    }

    // Greedy bits.
    std::vector<DWORD> bit(regions, 0);
    constexpr DWORD kAll = ~DWORD(0);
    for (Index r = 0; r < regions; ++r) {
        DWORD used = 0;
        for (Index i = regionStart[r]; i < regionStart[r + 1] && used != kAll; ++i) {
            const Index f = regionFace[i];
            for (Index c = p.start[f]; c < p.start[f + 1] && used != kAll; ++c) {
                const Index v = p.vertex[c];
                for (Index k = vertexRegionStart[v]; k < vertexRegionStart[v + 1]; ++k) used |= bit[vertexRegion[k]];
            }
        }
        if (used == kAll) {
            used = 0;
            for (Index i = regionStart[r]; i < regionStart[r + 1]; ++i) {
                const Index f = regionFace[i], first = p.start[f], end = p.start[f + 1];
                for (Index c = first; c < end; ++c) {
                    const Index a = p.vertex[c], b = p.vertex[c + 1 < end ? c + 1 : first];
                    if (a != b) ForFacesAcross(p, vf, f, a, b, [&](Index g) { used |= bit[region[g]]; });
                }
            }
        }
        bit[r] = used == kAll ? DWORD(1) : DWORD(1) << std::countr_one(used);
    }
    std::vector<DWORD> masks(faces);
    for (Index f = 0; f < faces; ++f) masks[f] = bit[region[f]];
    return masks;
}

} // namespace maxscene
