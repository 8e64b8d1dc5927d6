// Mesh::buildNormals: face normals and one RVertex per vertex, by the rule
// written down in Mesh.h.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numeric>
#include <utility>

#include "max/Mesh.h"
#include "max/MeshNormalSpec.h"
#include "VertexFaces.h"

namespace {

// The normal that corner k of face f names in the explicit normal set, or -1
// when the corner is unspecified or names no normal of the set.
int SpecifiedNormal(const MeshNormalSpec& normalSet, int f, int k) {
    const MeshNormalFace& normalFace = normalSet.Face(f);
    const int id = normalFace.GetNormalID(k);
    return normalFace.GetSpecified(k) && id >= 0 && id < normalSet.GetNumNormals() ? id : -1;
}

// The one specified normal that every corner at `v` names, or -1.
int CommonSpecifiedNormal(const MeshNormalSpec& normalSet, const Face* faceArray, const int* first, const int* last,
                          DWORD v) {
    int common = -1;
    for (const int* f = first; f != last; ++f)
        for (int k = 0; k < 3; ++k) {
            if (faceArray[*f].v[k] != v) continue;
            const int id = SpecifiedNormal(normalSet, *f, k);
            if (id < 0 || (common != -1 && id != common)) return -1;
            common = id;
        }
    return common;
}

// One render normal of a vertex while it is worked out: the place of its
// first face among the faces at the vertex, and the specified normal it
// stands for (-1 for a smoothing group).
struct Group {
    std::uint32_t first;
    int id;
    RNormal normal;
};

constexpr std::size_t kMostNormals = NORCT_MASK;

} // namespace

void Mesh::buildNormals() {
    BuildFaceNormals();
    const VertexFaces at(faces, numFaces, numVerts);
    const MeshNormalSpec* normalSet = normalSpec_.get();
    const bool normalSetUsable = normalSet != nullptr && normalSet->GetNumFaces() == numFaces;

    rVerts_.assign(vertArray_.size(), RVertex());
    extraNormals_.clear();
    std::vector<std::size_t> extraStart(vertArray_.size(), 0);

    std::vector<Group> groups;
    std::vector<int> masked;            // unspecified faces at the vertex with a nonzero mask
    std::vector<std::uint32_t> maskedAt; // their places among the faces at the vertex (with a normal set)
    std::vector<int> label;             // union-find parent, by position in `masked`
    std::vector<int> groupOf;
    for (std::size_t v = 0; v < vertArray_.size(); ++v) {
        const int* first = at.begin(v);
        const int* last = at.end(v);
        RVertex& rv = rVerts_[v];

        if (normalSetUsable && first != last) {
            const int id = CommonSpecifiedNormal(*normalSet, faces, first, last, static_cast<DWORD>(v));
            if (id >= 0) {
                DWORD mask = 0;
                for (const int* f = first; f != last; ++f) mask |= faces[*f].smGroup;
                rv.rFlags = SPECIFIED_NORMAL | 1;
                rv.rn.normal = normalSet->Normal(id);
                rv.rn.smGroup = mask;
                continue;
            }
        }

        // Specified corners: one normal per distinct normal of the set, with
        // the masks of the faces naming it. The other faces with a mask wait
        // for their smoothing groups.
        groups.clear();
        masked.clear();
        maskedAt.clear();
        if (!normalSetUsable) {
            for (const int* f = first; f != last; ++f)
                if (faces[*f].smGroup != 0) masked.push_back(*f);
        } else {
            for (const int* f = first; f != last; ++f) {
                const auto place = static_cast<std::uint32_t>(f - first);
                const Face& face = faces[*f];
                bool specified = false;
                for (int k = 0; k < 3; ++k) {
                    if (face.v[k] != static_cast<DWORD>(v)) continue;
                    const int id = SpecifiedNormal(*normalSet, *f, k);
                    if (id < 0) continue;
                    specified = true;
                    auto g = std::find_if(groups.begin(), groups.end(), [id](const Group& e) { return e.id == id; });
                    if (g == groups.end()) {
                        // Later ones could only be cut from the count below;
                        // stopping here bounds the search at a crowded vertex.
                        if (groups.size() == kMostNormals) continue;
                        groups.push_back({place, id, RNormal()});
                        g = groups.end() - 1;
                        g->normal.normal = normalSet->Normal(id);
                    }
                    g->normal.smGroup |= face.smGroup;
                }
                if (!specified && face.smGroup != 0) {
                    masked.push_back(*f);
                    maskedAt.push_back(place);
                }
            }
        }

        label.resize(masked.size());
        std::iota(label.begin(), label.end(), 0);
        auto root = [&](int i) {
            while (label[static_cast<std::size_t>(i)] != i) i = label[static_cast<std::size_t>(i)];
            return i;
        };
        // Join every face to the first face that holds each of its bits; the
        // earlier face stays the root, so roots are first members.
        int firstWithBit[32];
        std::fill(std::begin(firstWithBit), std::end(firstWithBit), -1);
        for (int i = 0; i < static_cast<int>(masked.size()); ++i) {
            for (DWORD mask = faces[masked[static_cast<std::size_t>(i)]].smGroup; mask != 0; mask &= mask - 1) {
                const int bit = std::countr_zero(mask);
                if (firstWithBit[bit] < 0) {
                    firstWithBit[bit] = i;
                    continue;
                }
                const int a = root(firstWithBit[bit]);
                const int b = root(i);
                if (a != b) label[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
            }
        }
        // Smoothing groups after the specified normals; sums in face order.
        const std::size_t specifiedCount = groups.size();
        groupOf.assign(masked.size(), -1);
        for (int i = 0; i < static_cast<int>(masked.size()); ++i) {
            const int r = root(i);
            if (r == i) {
                groupOf[static_cast<std::size_t>(i)] = static_cast<int>(groups.size());
                groups.push_back({normalSetUsable ? maskedAt[static_cast<std::size_t>(i)] : 0, -1, RNormal()});
            } else {
                groupOf[static_cast<std::size_t>(i)] = groupOf[static_cast<std::size_t>(r)];
            }
            RNormal& g = groups[static_cast<std::size_t>(groupOf[static_cast<std::size_t>(i)])].normal;
            const int f = masked[static_cast<std::size_t>(i)];
            g.normal += faceNormals_[static_cast<std::size_t>(f)];
            g.smGroup |= faces[f].smGroup;
        }
        for (std::size_t i = specifiedCount; i < groups.size(); ++i)
            groups[i].normal.normal = groups[i].normal.normal.Normalize();
        // Both kinds in order of their first face: each kind is in order
        // already, and there are few (no buffer, unlike a stable sort).
        if (specifiedCount != 0 && specifiedCount != groups.size())
            for (std::size_t i = 1; i < groups.size(); ++i)
                for (std::size_t j = i; j > 0 && groups[j].first < groups[j - 1].first; --j)
                    std::swap(groups[j], groups[j - 1]);
        if (groups.size() > kMostNormals) groups.resize(kMostNormals);

        rv.rFlags = static_cast<DWORD>(groups.size());
        if (groups.size() == 1) {
            rv.rn = groups[0].normal;
        } else if (groups.size() > 1) {
            extraStart[v] = extraNormals_.size();
            for (const Group& g : groups) extraNormals_.push_back(g.normal);
        }
    }
    // The extra normals are in place now: point each vertex at its own.
    for (std::size_t v = 0; v < rVerts_.size(); ++v)
        if (rVerts_[v].NormalCount() > 1) rVerts_[v].ern = extraNormals_.data() + extraStart[v];
    renderNormalsValid_ = true;
}
