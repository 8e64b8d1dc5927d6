// The tangent generator's working state and its stages, in the order Run
// takes them. Each stage is defined in a source file of its own:
//   TriangleList.cpp        the triangle list: quads split, degenerate
//                           triangles marked, per-triangle directions, the
//                           weld's bounding box; degenerate triangles moved
//                           to the back
//   CornerWeld.cpp          corners with equal position, normal and texcoord
//                           share one welded index
//   TriangleNeighbours.cpp  the triangle across each edge, from the welded
//                           indices
//   VertexGroups.cpp        the corners around each welded vertex, grouped
//   GroupTangentSpaces.cpp  the tangent space of each group's sub-groups,
//                           stored per slot
//   DegeneratePatch.cpp     degenerate triangles take their neighbours'
//                           spaces
//   TangentEmit.cpp         the results handed to the source, or settled in
//                           its room
// Work that is independent (faces, weld cells, edge buckets, groups, corner
// results) is cut into parts that run on threads of their own; what each
// part writes is its own, or is put together afterwards in the single-thread
// order, so the results do not depend on the number of threads. The
// groups are built on one thread while the others take the tangent spaces
// of the groups already built; a stage's loops keep what they write often
// in locals, as other threads read the generator meanwhile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "GroupList.h"
#include "GroupProgress.h"
#include "MikkTSpaceCore.h"
#include "SlotCorners.h"
#include "TSpaceStore.h"
#include "TangentVector.h"
#include "WorkBuffer.h"
#include "WorkerThreads.h"

namespace QuorvelC_SDK_106 {
namespace mikktspace {
namespace core {

// TriInfo::flags.
enum : std::uint8_t {
    kDegenerate = 1,
    kQuadOneDegenerate = 2,
    kGroupWithAny = 4,
    kOrientPreserving = 8,
    kInQuad = 16, // one of the two triangles of a quad
};

// Faces are told apart by tspaceOffset: every face that gives triangles takes
// slots of its own.
struct TriInfo {
    int neighbour[3]; // triangle across edge k (corners k, k+1), or -1
    V3 os, ot;        // unit tangent / bitangent directions (zero when underived)
    float magS, magT; // their magnitudes before normalisation
    int tspaceOffset; // slot of the face's corner 0
    std::uint8_t flags;
    std::uint8_t faceCorner[3]; // face corner of triangle corner k
};

// First face of a part of the face list, with its first triangle and slot.
struct FacePart {
    int face, triangle, slot;
};

// Working types of single stages, defined with them.
struct ListCounts;   // triangle list
struct WeldVertex;   // weld
struct WeldCorner;   // weld
struct WeldScratch;  // weld
struct SortedEdge;   // neighbours
struct GroupMember;  // tangent spaces
struct PendingStore; // tangent spaces

// The generator for one call: Run takes each stage once, in order, and each
// stage reads what the ones before it left in the working state below.
// Hidden: nothing outside the library calls it, and a member that cannot be
// interposed can be inlined into the stage that calls it.
class [[gnu::visibility("hidden")]] Generator {
public:
    Generator(MikkTSpaceSource & src, const FlatCorners& flat, const SlotCorners& corners, int faceCount,
              int triangleCount, int slotCount, int threads, std::vector<FacePart> faceParts)
        : src_(src), flat_(flat), c_(corners), faceCount_(faceCount), totalTris_(triangleCount), slotCount_(slotCount),
          threads_(threads), faceParts_(std::move(faceParts)) {}

    void Run(float thresholdCos, const V3& firstPosition) {
        BuildTriangleList(firstPosition);
        Weld();
        MoveDegeneratesBack();
        BuildNeighbours();
        BuildGroupsAndSpaces(thresholdCos);
        PatchDegenerates();
        Emit();
    }

private:
    // Parts for work on n items (faces, entries, edges or groups).
    int Parts(int n) const { return PartsFor(n, threads_); }

    // Triangle corner (0, 1 or 2) of triangle t at welded index vertex, which
    // is one of its corners. Used while grouping and while averaging.
    int CornerOf(int t, int vertex) const {
        const int* tv = &tri_[static_cast<std::size_t>(t) * 3];
        // tv[0] == vertex ? 0 : (tv[1] == vertex ? 1 : 2), without branches:
        // which corner it is cannot be predicted.
        const int first = tv[0] == vertex ? 1 : 0, second = tv[1] == vertex ? 1 : 0;
        return (1 - first) * (2 - second);
    }

    // Each stage below, then the helpers only that stage calls; those are
    // inline and defined in the stage's file, as the compiler may then fold
    // them into their callers there.

    // Triangle list (TriangleList.cpp).
    void BuildTriangleList(const V3& firstPosition);
    inline void ListTriangles(const FacePart& from, int endFace, ListCounts& counts);
    inline bool Derive(TriInfo& ti, int a, int b, int c);
    inline float TexArea(int t) const;
    inline bool SettleQuad(int t);
    void MoveDegeneratesBack();
    inline bool IsDegenerate(int t) const;
    inline void SwapTriangles(int a, int b);

    // Weld (CornerWeld.cpp).
    void Weld();
    inline void WeldRange(WeldVertex* v, const WeldCorner* cell, WeldScratch& scratch, int left, int right);
    inline void WeldLeaf(const WeldVertex* v, const WeldCorner* cell, std::vector<int>& table, int left, int right);

    // Neighbours (TriangleNeighbours.cpp).
    void BuildNeighbours();
    inline void EdgeKeys(int e, int& lo, int& hi) const;
    inline SortedEdge EdgeAt(int e) const;
    inline std::vector<int> QuickSortOrderOfLargest(int count, int largest, int inLargest) const;
    inline void PairRun(const std::vector<SortedEdge>& run);

    // Groups (VertexGroups.cpp).
    void BuildGroups(GroupProgress* progress);
    inline void Spread(int start, int g, std::vector<int>& stack);

    // Tangent spaces (GroupTangentSpaces.cpp).
    void BuildGroupsAndSpaces(float thresholdCos);
    inline void SpacesOfGroups(int firstGroup, int endGroup, float thresholdCos, std::vector<PendingStore>* pending);
    inline TSpace Evaluate(const GroupMember* members, const int* pick, int count) const;
    inline void Store(int slot, const TSpace& space, bool orient);
    inline void Store(const GroupMember& m, const TSpace& space, bool orient, std::vector<PendingStore>* pending);

    // Patch (DegeneratePatch.cpp) and emit (TangentEmit.cpp).
    void PatchDegenerates();
    void Emit();

    MikkTSpaceSource& src_;
    const FlatCorners& flat_;
    const SlotCorners& c_;
    const int faceCount_;
    const int totalTris_;
    const int slotCount_;
    const int threads_;
    // The face list in parts for the stages that call the source: parts + 1
    // entries, the last one the end of the list.
    const std::vector<FacePart> faceParts_;
    int goodTris_ = 0;
    V3 boxLo_{}, boxHi_{}; // bounding box of the triangle list's positions
    int degenerateCount_ = 0;
    int halfDegenerateQuads_ = 0; // quads with exactly one degenerate half

    Buffer<int> tri_; // welded corner slot of each triangle corner
    Buffer<TriInfo> info_;
    GroupList groups_;
    // Two arrays of one int per triangle-list entry, reused from stage to
    // stage so that their pages are fresh only once: weld cells and cell
    // buckets, then edge buckets and bucketed edges, then the group members
    // and the result state bytes.
    Buffer<int> spareA_, spareB_;
    int* members_ = nullptr;       // triangles of each group, group after group (in spareA_)
    Buffer<std::uint8_t> grouped_; // per good triangle, bit k: corner k belongs to a group
    TSpaceStore results_;
};

} // namespace core
} // namespace mikktspace
} // namespace QuorvelC_SDK_106
