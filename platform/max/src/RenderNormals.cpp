// Mesh::buildNormals: face normals and one RVertex per vertex, by the rule
// written down in Mesh.h.

#include <algorithm>
#include <bit>

#include "max/Mesh.h"
#include "max/MeshNormalSpec.h"
#include "VertexFaces.h"

namespace {

// The one specified normal that every corner at `v` names, or -1.
int CommonSpecifiedNormal(const MeshNormalSpec& normalSet, const Face* faceArray, const int* first, const int* last,
                          DWORD v) {
    int common = -1;
    for (const int* f = first; f != last; ++f) {
        const MeshNormalFace& normalFace = normalSet.Face(*f);
        for (int k = 0; k < 3; ++k) {
            if (faceArray[*f].v[k] != v) continue;
            const int id = normalFace.GetNormalID(k);
            if (!normalFace.GetSpecified(k) || id < 0 || id >= normalSet.GetNumNormals()) return -1;
            if (common != -1 && id != common) return -1;
            common = id;
        }
    }
    return common;
}

} // namespace

void Mesh::buildNormals() {
    BuildFaceNormals();
    const VertexFaces at(faces, numFaces, numVerts);
    const MeshNormalSpec* normalSet = normalSpec_.get();
    const bool normalSetUsable = normalSet != nullptr && normalSet->GetNumFaces() == numFaces;

    rVerts_.assign(vertArray_.size(), RVertex());
    extraNormals_.clear();
    std::vector<std::size_t> extraStart(vertArray_.size(), 0);

    std::vector<int> masked;   // faces at the vertex with a nonzero mask
    std::vector<int> label;    // union-find parent, by position in `masked`
    std::vector<RNormal> groups;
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

        masked.clear();
        for (const int* f = first; f != last; ++f)
            if (faces[*f].smGroup != 0) masked.push_back(*f);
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
        // Groups in order of their first face; sums in face order.
        groups.clear();
        groupOf.assign(masked.size(), -1);
        for (int i = 0; i < static_cast<int>(masked.size()); ++i) {
            const int r = root(i);
            if (r == i) {
                groupOf[static_cast<std::size_t>(i)] = static_cast<int>(groups.size());
                groups.emplace_back();
            } else {
                groupOf[static_cast<std::size_t>(i)] = groupOf[static_cast<std::size_t>(r)];
            }
            RNormal& g = groups[static_cast<std::size_t>(groupOf[static_cast<std::size_t>(i)])];
            const int f = masked[static_cast<std::size_t>(i)];
            g.normal += faceNormals_[static_cast<std::size_t>(f)];
            g.smGroup |= faces[f].smGroup;
        }
        for (RNormal& g : groups) g.normal = g.normal.Normalize();

        rv.rFlags = static_cast<DWORD>(groups.size());
        if (groups.size() == 1) {
            rv.rn = groups[0];
        } else if (groups.size() > 1) {
            extraStart[v] = extraNormals_.size();
            extraNormals_.insert(extraNormals_.end(), groups.begin(), groups.end());
        }
    }
    // The extra normals are in place now: point each vertex at its own.
    for (std::size_t v = 0; v < rVerts_.size(); ++v)
        if (rVerts_[v].NormalCount() > 1) rVerts_[v].ern = extraNormals_.data() + extraStart[v];
    renderNormalsValid_ = true;
}
