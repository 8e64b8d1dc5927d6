/*
 * Gives each face corner an index into the polymesh's welded normals, 256 faces at a time. Each
 * block runs three passes: collect the new normals as candidates, weld them in corner order, then
 * write the faces. A corner's reference is either a final weld index or, with the top bit set, a
 * candidate number, and the per-vertex table carries final indices from one block to the next.
 */
#include "CornerNormalWeld.h"

#include <algorithm>
#include <vector>

#include "AxisOrder.h"
#include "CornerNormalSource.h"
#include "exporter/NormalWeld.h"

namespace Quorvel_3dsmax_sbm_exporter {

using namespace QuorvelC_SDK_106;

namespace {

constexpr uint32 kUnset = 0xFFFFFFFFu;   // vertex normal not met yet
// A block has at most 768 candidates, so a flagged reference never equals kUnset, and clearing the
// flag gives back the candidate number.
constexpr uint32 kPending = 0x80000000u; // flag: a candidate of the current block
constexpr int kBlockFaces = 256;

struct Candidate {
    NormalWeld::Prepared normal;
    uint32 vertex; // the vertex whose only normal this is, or kUnset
    uint32 index;  // the weld's answer
};

} // namespace

void WeldCornerNormals(Mesh& mesh, const Matrix3& normalTm, IPolyMesh& pm, IPolyMesh::Face* normalFaces) {
    const int numFaces = mesh.numFaces;
    NormalWeld weld(static_cast<uint32>(mesh.numVerts));
    // Per vertex: the weld index of its only normal, kPending | candidate
    // while its block is being worked out, or kUnset.
    std::vector<uint32> vertexNormal(static_cast<std::size_t>(mesh.numVerts), kUnset);
    std::vector<Candidate> candidates;
    candidates.reserve(3 * kBlockFaces);
    uint32 corners[3 * kBlockFaces];

    for (int first = 0; first < numFaces; first += kBlockFaces) {
        const int last = std::min(numFaces, first + kBlockFaces);
        candidates.clear();
        for (int f = first; f < last; ++f)
            for (int k = 0; k < 3; ++k) {
                const CornerNormalSource source = ChooseCornerNormal(&mesh, f, k);
                const uint32 vertex = mesh.faces[f].v[k];
                uint32& ref = corners[3 * (f - first) + k];
                // The table may hold a reference still pending from this block. Sharing it is
                // enough, as the last pass resolves it.
                if (source.kind == CornerNormalSource::VertexNormal && vertexNormal[vertex] != kUnset) {
                    ref = vertexNormal[vertex];
                    continue;
                }
                Vector n = ToFileAxes(normalTm.VectorTransform(NormalOf(&mesh, f, source)));
                n.Normalize();
                n.Fix();
                const bool vertexOwn = source.kind == CornerNormalSource::VertexNormal;
                ref = kPending | static_cast<uint32>(candidates.size());
                if (vertexOwn) vertexNormal[vertex] = ref;
                candidates.push_back(Candidate{NormalWeld::Prepare(n), vertexOwn ? vertex : kUnset, 0});
                weld.Prefetch(candidates.back().normal);
            }
        // Welding in candidate order keeps the numbering that corner-by-corner welding would give.
        // The table entries must become final here, because the next block clears the candidates
        // they point to.
        for (Candidate& c : candidates) {
            c.index = weld.Weld(c.normal, pm);
            if (c.vertex != kUnset) vertexNormal[c.vertex] = c.index;
        }
        for (int f = first; f < last; ++f) {
            IPolyMesh::Face face;
            for (unsigned k = 0; k < 3; ++k) {
                const uint32 ref = corners[3 * (f - first) + k];
                // For example, 0x80000005 reads the answer of candidate 5, while a plain 5 is
                // already weld index 5.
                face.SetIndex(k, (ref & kPending) != 0 ? candidates[ref & ~kPending].index : ref);
            }
            normalFaces[f] = face;
        }
    }
}

} // namespace Quorvel_3dsmax_sbm_exporter
