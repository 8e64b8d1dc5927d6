#include "SmoothingGroups.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <unordered_map>
#include <utility>

namespace maxscene {

namespace {

using Index = std::uint32_t;
constexpr Index kNone = ~Index(0);

// The corners at each vertex (with their faces), as offsets and a list.
struct VertexCorners {
    struct Entry {
        Index corner, face;
    };
    std::vector<Index> start;
    std::vector<Entry> entry;

    VertexCorners(const PolygonList& p, Index vertexCount) : start(std::size_t(vertexCount) + 1, 0), entry(p.vertex.size()) {
        for (Index v : p.vertex) ++start[v + 1];
        std::partial_sum(start.begin(), start.end(), start.begin());
        std::vector<Index> fill(start.begin(), start.end() - 1);
        for (Index f = 0; f < p.FaceCount(); ++f)
            for (Index c = p.start[f]; c < p.start[f + 1]; ++c) entry[fill[p.vertex[c]]++] = {c, f};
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

Index Next(const PolygonList& p, Index f, Index c) { return c + 1 < p.start[f + 1] ? c + 1 : p.start[f]; }
Index Prev(const PolygonList& p, Index f, Index c) { return c > p.start[f] ? c - 1 : p.start[f + 1] - 1; }

// Calls fn(g, ga, gb) for every other face g that has the edge running from
// corner c of face f to the next corner (only faces after f when
// `laterOnly`), ga and gb being g's corners at the edge's first and second
// vertex. Scans the corners of the endpoint that has fewer of them.
template <class Fn>
void ForFacesAcross(const PolygonList& p, const VertexCorners& vc, Index f, Index c, bool laterOnly, Fn fn) {
    const Index cn = Next(p, f, c), a = p.vertex[c], b = p.vertex[cn];
    if (a == b) return;
    const bool fromA = vc.Count(a) <= vc.Count(b);
    const Index from = fromA ? a : b, other = fromA ? b : a;
    for (Index i = vc.start[from]; i < vc.start[from + 1]; ++i) {
        const Index k = vc.entry[i].corner, g = vc.entry[i].face;
        if (g == f || (laterOnly && g < f)) continue;
        const Index kn = Next(p, g, k), kp = Prev(p, g, k);
        const Index ko = p.vertex[kn] == other ? kn : (p.vertex[kp] == other ? kp : kNone);
        if (ko == kNone) continue;
        fn(g, fromA ? k : ko, fromA ? ko : k);
    }
}

// Whether some region has corners at one vertex whose normals differ.
template <class SameNormal>
bool RegionMeetsAVertexTwice(const VertexCorners& vc, DisjointSets& sets, Index faces, SameNormal sameNormal) {
    std::vector<Index> root(faces);
    for (Index f = 0; f < faces; ++f) root[f] = sets.Find(f);
    std::vector<std::pair<Index, Index>> at; // (region, corner) at the vertex
    for (Index v = 0; v + 1 < vc.start.size(); ++v) {
        const Index from = vc.start[v], to = vc.start[v + 1];
        if (to - from < 2) continue;
        // Usually every corner there lies in the first one's region.
        const Index region = root[vc.entry[from].face], corner = vc.entry[from].corner;
        bool oneRegion = true;
        for (Index i = from + 1; i < to; ++i) {
            if (root[vc.entry[i].face] != region)
                oneRegion = false;
            else if (!sameNormal(corner, vc.entry[i].corner))
                return true;
        }
        if (oneRegion) continue;
        at.clear();
        for (Index i = from; i < to; ++i) at.emplace_back(root[vc.entry[i].face], vc.entry[i].corner);
        std::sort(at.begin(), at.end());
        for (std::size_t i = 1, run = 0; i < at.size(); ++i) {
            if (at[i].first != at[run].first)
                run = i;
            else if (!sameNormal(at[run].second, at[i].second))
                return true;
        }
    }
    return false;
}

} // namespace

std::vector<DWORD> DeriveSmoothingGroups(const PolygonList& p, Index vertexCount, const aiVector3D* normals) {
    const Index faces = p.FaceCount();
    if (normals == nullptr) return std::vector<DWORD>(faces, 1);
    const VertexCorners vc(p, vertexCount);

    // Regions: faces joined across edges whose two ends carry equal normals.
    auto sameNormal = [&](Index c, Index k) {
        const Index nc = p.source[c], nk = p.source[k];
        return nc == nk || normals[nc] == normals[nk];
    };
    DisjointSets sets(faces);
    auto joinAcrossEdges = [&](auto&& join) {
        for (Index f = 0; f < faces; ++f)
            for (Index c = p.start[f]; c < p.start[f + 1]; ++c) {
                const Index cn = Next(p, f, c);
                ForFacesAcross(p, vc, f, c, true, [&](Index g, Index ga, Index gb) {
                    if (sameNormal(c, ga) && sameNormal(cn, gb)) join(f, g);
                });
            }
    };
    joinAcrossEdges([&](Index f, Index g) { sets.Join(f, g); });
    if (RegionMeetsAVertexTwice(vc, sets, faces, sameNormal)) {
        // A region that comes back to a vertex with another normal there
        // (around a crease that ends inside the surface) would give two
        // normals one bit. Join again, refusing every join that would.
        sets = DisjointSets(faces);
        // A face that has itself two corners at one vertex with different
        // normals (it has no area there) stays a region of its own.
        std::vector<std::unordered_map<Index, Index>> cornerAt(faces); // by root: vertex -> a corner there
        std::vector<bool> alone(faces, false);
        for (Index f = 0; f < faces; ++f)
            for (Index c = p.start[f]; c < p.start[f + 1]; ++c) {
                const auto [it, added] = cornerAt[f].emplace(p.vertex[c], c);
                if (!added && !sameNormal(it->second, c)) alone[f] = true;
            }
        joinAcrossEdges([&](Index f, Index g) {
            Index a = sets.Find(f), b = sets.Find(g);
            if (a == b || alone[f] || alone[g]) return;
            if (cornerAt[a].size() < cornerAt[b].size()) std::swap(a, b);
            for (const auto& [v, c] : cornerAt[b]) {
                const auto it = cornerAt[a].find(v);
                if (it != cornerAt[a].end() && !sameNormal(it->second, c)) return;
            }
            for (const auto& entry : cornerAt[b]) cornerAt[a].insert(entry);
            cornerAt[b].clear();
            sets.parent[b] = a;
        });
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
    vertexRegion.reserve(vc.entry.size());
    for (Index v = 0; v < vertexCount; ++v) {
        const std::size_t from = vertexRegion.size();
        for (Index i = vc.start[v]; i < vc.start[v + 1]; ++i) {
            const Index r = region[vc.entry[i].face];
            // Most vertices lie in one region: keep the list short as it grows.
            if (vertexRegion.size() == from || vertexRegion.back() != r) vertexRegion.push_back(r);
        }
        if (vertexRegion.size() - from > 1) {
            std::sort(vertexRegion.begin() + std::ptrdiff_t(from), vertexRegion.end());
            vertexRegion.erase(std::unique(vertexRegion.begin() + std::ptrdiff_t(from), vertexRegion.end()), vertexRegion.end());
        }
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
                const Index f = regionFace[i];
                for (Index c = p.start[f]; c < p.start[f + 1]; ++c)
                    ForFacesAcross(p, vc, f, c, false, [&](Index g, Index, Index) { used |= bit[region[g]]; });
            }
        }
        bit[r] = used == kAll ? DWORD(1) : DWORD(1) << std::countr_one(used);
    }
    std::vector<DWORD> masks(faces);
    for (Index f = 0; f < faces; ++f) masks[f] = bit[region[f]];
    return masks;
}

} // namespace maxscene
