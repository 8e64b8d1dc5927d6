// The tangent spaces: each group's members projected into the plane of the
// vertex normal, split into sub-groups by the angular threshold and averaged
// by corner angle; one space per sub-group goes to its members' slots.
#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "TangentGenerator.h"

namespace QuorvelC_SDK_106 {
namespace mikktspace {
namespace core {

// One group member as the averaging sees it: its directions projected
// into the plane of the group vertex's normal, and its corner there with
// the corner's angle (both edges projected into that plane as well).
struct GroupMember {
    V3 os, ot;
    float angle; // of the triangle's corner at the group vertex, in the normal's plane
    int tri;
    int corner; // triangle corner at the group vertex
    int face;   // the triangle's tspaceOffset
    bool any;   // the triangle groups with any other
};

// A store to a slot that two groups may write, kept until every group is
// done and then made in group order.
struct PendingStore {
    int slot;
    bool orient;
    TSpace space;
};

namespace {

// Four vectors projected into the plane of normal n and made unit
// length where not zero, one per lane, with the scalar operations in
// their order: Project, then NotZero and Normalized.
void ProjectFour(const V3 (&in)[4], const V3& n, V3 (&out)[4]) {
    using F4 = float __attribute__((vector_size(16)));
    const F4 x = {in[0].x, in[1].x, in[2].x, in[3].x};
    const F4 y = {in[0].y, in[1].y, in[2].y, in[3].y};
    const F4 z = {in[0].z, in[1].z, in[2].z, in[3].z};
    const F4 d = n.x * x + n.y * y + n.z * z;
    const F4 px = x - d * n.x, py = y - d * n.y, pz = z - d * n.z;
    const auto big = [](F4 v) { return (v > FLT_MIN) | (v < -FLT_MIN); };
    const auto notZero = big(px) | big(py) | big(pz);
    F4 length = px * px + py * py + pz * pz;
#if defined(__SSE__)
    length = reinterpret_cast<F4>(_mm_sqrt_ps(reinterpret_cast<__m128>(length)));
#else
    for (int l = 0; l < 4; ++l)
        length[l] = std::sqrt(length[l]);
#endif
    const F4 inverse = 1.0f / length;
    const F4 nx = notZero ? inverse * px : px, ny = notZero ? inverse * py : py, nz = notZero ? inverse * pz : pz;
    for (int l = 0; l < 4; ++l)
        out[l] = {nx[l], ny[l], nz[l]};
}

TSpace Average(const TSpace& a, const TSpace& b) {
    TSpace r;
    if (a.magS == b.magS && a.magT == b.magT && Equal(a.os, b.os) && Equal(a.ot, b.ot)) {
        r = a;
    } else {
        r.magS = 0.5f * (a.magS + b.magS);
        r.magT = 0.5f * (a.magT + b.magT);
        r.os = Add(a.os, b.os);
        r.ot = Add(a.ot, b.ot);
        if (NotZero(r.os)) r.os = Normalized(r.os);
        if (NotZero(r.ot)) r.ot = Normalized(r.ot);
    }
    return r;
}

// order = the member numbers 0..k-1 by ascending triangle (a group holds
// a triangle once). Small groups, the usual case, rank every member by
// counting the smaller ones, which has no unpredictable branches.
void SortByTriangle(const GroupMember* members, int k, int* order) {
    if (k <= 16) {
        // The triangles side by side first, so that the counting runs
        // over one small array.
        int tri[16];
        for (int i = 0; i < k; ++i)
            tri[i] = members[i].tri;
        for (int j = 0; j < k; ++j) {
            int rank = 0;
            for (int i = 0; i < k; ++i)
                rank += tri[i] < tri[j] ? 1 : 0;
            order[rank] = j;
        }
        return;
    }
    for (int j = 0; j < k; ++j)
        order[j] = j;
    std::sort(order, order + k, [members](int a, int b) { return members[a].tri < members[b].tri; });
}

// The pairs (a, b), a < b, of members 0..7, ordered by b: those of the
// first k members come first.
constexpr int kPairedMembers = 8;
constexpr std::uint8_t kPairs[28][2] = {{0, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}, {2, 3}, {0, 4}, {1, 4}, {2, 4}, {3, 4},
                                        {0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {0, 6}, {1, 6}, {2, 6}, {3, 6}, {4, 6},
                                        {5, 6}, {0, 7}, {1, 7}, {2, 7}, {3, 7}, {4, 7}, {5, 7}, {6, 7}};

// Whether members a and b join each other's sub-group (symmetric).
bool Joins(const GroupMember& a, const GroupMember& b, float thresholdCos) {
    // Evaluated in full, without short cuts: the same face comes up at
    // every member's own place, which a branch would mispredict.
    const bool any = a.any | b.any;
    const bool sameFace = a.face == b.face;
    const bool close = (Dot(a.os, b.os) > thresholdCos) & (Dot(a.ot, b.ot) > thresholdCos);
    return any | sameFace | close;
}

// Thresholds at or below this cosine let a plain test stand in for the
// pairwise one (WithinOneHemisphere).
constexpr float kWideThresholdCos = -0.999f;

// Whether v, a direction projected and made unit length, lies well within
// the hemisphere around the unit direction r. Two directions that do are
// less than 175 degrees apart, so their dot product, rounding included, is
// above -0.997: they join under a wide threshold. Directions of no length,
// or not made unit length, fail.
bool WithinOneHemisphere(const V3& v, const V3& r) {
    const float lengthSquared = LengthSquared(v);
    return lengthSquared >= 0.999f && lengthSquared <= 1.001f && Dot(v, r) > 0.05f;
}

} // namespace

// The groups, then their tangent spaces. On one thread one after the
// other; on several, one thread builds the groups while the others take
// the tangent spaces of each block of groups as soon as it is complete,
// and the builder joins them once it is done. Stores that two groups may
// make to one slot are then made afterwards in group order, so the
// results are those of one thread.
void Generator::BuildGroupsAndSpaces(float thresholdCos) {
    const int most = goodTris_ * 3;
    groups_.Prepare(static_cast<std::size_t>(most));
    // The state bytes take the spare buffer the edge pairing left; the
    // groups' members take the other one.
    results_.Prepare(flat_, slotCount_, reinterpret_cast<std::uint8_t*>(spareB_.Data()), slotCount_ == totalTris_ * 3);
    // As many threads as the groups can pay for (at most one group per
    // corner of a good triangle); one thread builds them, then takes spaces.
    const int parts = Parts(most);
    if (ThreadsFor(parts, threads_) <= 1) {
        BuildGroups(nullptr);
        SpacesOfGroups(0, groups_.Count(), thresholdCos, nullptr);
        return;
    }
    constexpr int kBlock = GroupList::kBlock;
    std::vector<std::vector<PendingStore>> pending(static_cast<std::size_t>(most / kBlock) + 1);
    GroupProgress progress;
    std::atomic<int> nextBlock{0};
    auto spaces = [&]() {
        for (;;) {
            const int block = nextBlock.fetch_add(1, std::memory_order_relaxed);
            const auto first = static_cast<int>(std::min<long long>(static_cast<long long>(block) * kBlock, most));
            const int end = std::min(first + kBlock, progress.WaitFor(first + kBlock));
            if (first >= end) return;
            SpacesOfGroups(first, end, thresholdCos, &pending[static_cast<std::size_t>(block)]);
        }
    };
    // Part 0, the first one taken, builds the groups; every part then
    // takes blocks until none is left.
    RunParts(parts, threads_, [&](int p) {
        if (p == 0) {
            try {
                BuildGroups(&progress);
            } catch (...) {
                progress.Abandon();
                throw;
            }
        }
        spaces();
    });
    for (const std::vector<PendingStore>& list : pending)
        for (const PendingStore& store : list)
            Store(store.slot, store.space, store.orient);
}

// Adds a sub-group's space to a slot: the first write stores it, the
// second averages it with the first.
inline void Generator::Store(int slot, const TSpace& space, bool orient) {
    if (results_.Writes(slot) == 1)
        results_.Put(slot, Average(results_.Get(slot), space), 2, orient);
    else
        results_.Put(slot, space, 1, orient);
}

// Store to the slot of member m's corner. With pending given, a slot the
// other triangle of the member's quad may also write (a corner on the
// quad's diagonal: any but the one facing the corner the triangle lacks)
// is left to pending.
inline void Generator::Store(const GroupMember& m, const TSpace& space, bool orient,
                             std::vector<PendingStore>* pending) {
    const TriInfo& ti = info_[static_cast<std::size_t>(m.tri)];
    const int corner = ti.faceCorner[m.corner];
    const int slot = ti.tspaceOffset + corner;
    if (pending != nullptr && (ti.flags & kInQuad) != 0) {
        const int missing = 6 - ti.faceCorner[0] - ti.faceCorner[1] - ti.faceCorner[2];
        if (corner != (missing + 2) % 4) {
            pending->push_back({slot, orient, space});
            return;
        }
    }
    Store(slot, space, orient);
}

// Each member's sub-group is the set of members it joins, taken in
// ascending triangle order; every distinct sub-group is averaged once and
// its space goes to the corners of the members that chose it. Only a
// slot of one face has more than one writer, and only a quad's diagonal
// corners can have writers in two groups: with pending given, those
// stores are left there.
inline void Generator::SpacesOfGroups(int firstGroup, int endGroup, float thresholdCos,
                                      std::vector<PendingStore>* pending) {
    int largest = 0;
    for (int g = firstGroup; g < endGroup; ++g)
        largest = std::max(largest, groups_[static_cast<std::size_t>(g)].memberCount);
    if (largest == 0) return;

    std::vector<GroupMember> members(static_cast<std::size_t>(largest));
    std::vector<int> order(static_cast<std::size_t>(largest)); // members by ascending triangle
    std::vector<int> selected(static_cast<std::size_t>(largest));
    std::vector<int> subStart, subCount, subMembers; // distinct sub-groups of the current group
    std::vector<TSpace> subSpace;

    for (int g = firstGroup; g < endGroup; ++g) {
        const Group& grp = groups_[static_cast<std::size_t>(g)];
        const int* mem = &members_[static_cast<std::size_t>(grp.firstMember)];
        const int k = grp.memberCount;
        // The normal at the group vertex; every member reads the same one.
        const V3 n = c_.Normal(grp.vertex);
        for (int j = 0; j < k; ++j) {
            GroupMember& mj = members[static_cast<std::size_t>(j)];
            const TriInfo& tj = info_[static_cast<std::size_t>(mem[j])];
            mj.tri = mem[j];
            mj.corner = CornerOf(mem[j], grp.vertex);
            mj.face = tj.tspaceOffset;
            mj.any = (tj.flags & kGroupWithAny) != 0;
            // The corner's positions are read from the face's own
            // corners, which welding gave no other values and which lie
            // together in memory.
            const int i = mj.corner;
            const V3 p0 = c_.Position(tj.tspaceOffset + tj.faceCorner[i > 0 ? i - 1 : 2]);
            const V3 p1 = c_.Position(tj.tspaceOffset + tj.faceCorner[i]);
            const V3 p2 = c_.Position(tj.tspaceOffset + tj.faceCorner[i < 2 ? i + 1 : 0]);
            const V3 in[4] = {tj.os, tj.ot, Sub(p0, p1), Sub(p2, p1)};
            V3 out[4];
            ProjectFour(in, n, out);
            mj.os = out[0];
            mj.ot = out[1];
            float cosine = Dot(out[2], out[3]);
            cosine = cosine > 1 ? 1 : (cosine < -1 ? -1 : cosine);
            mj.angle = static_cast<float>(std::acos(static_cast<double>(cosine)));
        }
        SortByTriangle(members.data(), k, order.data());

        // Usually every member joins every other: then there is one
        // sub-group, the whole group. Under a wide threshold that is so
        // when every member's directions lie in the hemisphere around the
        // first member's (which holds the threshold for every pair);
        // otherwise the pairs are tested.
        bool allJoin = thresholdCos <= kWideThresholdCos;
        for (int m = 0; m < k && allJoin; ++m)
            allJoin = WithinOneHemisphere(members[static_cast<std::size_t>(m)].os, members[0].os) &&
                      WithinOneHemisphere(members[static_cast<std::size_t>(m)].ot, members[0].ot);
        if (!allJoin) {
            allJoin = true;
            if (k <= kPairedMembers) {
                // One loop over the pairs of the first k members.
                for (int p = 0; p < k * (k - 1) / 2; ++p)
                    allJoin &= Joins(members[kPairs[p][0]], members[kPairs[p][1]], thresholdCos);
            } else {
                for (int a = 0; a < k; ++a)
                    for (int b = a + 1; b < k; ++b)
                        allJoin &= Joins(members[static_cast<std::size_t>(a)], members[static_cast<std::size_t>(b)],
                                         thresholdCos);
            }
        }
        if (allJoin) {
            const TSpace space = Evaluate(members.data(), order.data(), k);
            for (int m = 0; m < k; ++m)
                Store(members[static_cast<std::size_t>(m)], space, grp.orientPreserving, pending);
            continue;
        }

        subStart.clear();
        subCount.clear();
        subMembers.clear();
        subSpace.clear();
        for (int m = 0; m < k; ++m) {
            const GroupMember& mm = members[static_cast<std::size_t>(m)];
            int count = 0;
            for (int o = 0; o < k; ++o) {
                const int j = order[static_cast<std::size_t>(o)];
                if (j == m || Joins(mm, members[static_cast<std::size_t>(j)], thresholdCos))
                    selected[static_cast<std::size_t>(count++)] = j;
            }
            int l = 0;
            const int subs = static_cast<int>(subStart.size());
            for (; l < subs; ++l)
                if (subCount[static_cast<std::size_t>(l)] == count &&
                    std::equal(selected.begin(), selected.begin() + count,
                               subMembers.begin() + subStart[static_cast<std::size_t>(l)]))
                    break;
            if (l == subs) {
                subStart.push_back(static_cast<int>(subMembers.size()));
                subCount.push_back(count);
                subMembers.insert(subMembers.end(), selected.begin(), selected.begin() + count);
                subSpace.push_back(Evaluate(members.data(), selected.data(), count));
            }
            Store(mm, subSpace[static_cast<std::size_t>(l)], grp.orientPreserving, pending);
        }
    }
}

// Angle-weighted average of the projected directions of the members
// listed in pick (ascending triangle order); the angles are the members' own.
inline TSpace Generator::Evaluate(const GroupMember* members, const int* pick, int count) const {
    TSpace r;
    r.os = {0.0f, 0.0f, 0.0f};
    r.ot = {0.0f, 0.0f, 0.0f};
    r.magS = 0.0f;
    r.magT = 0.0f;
    float angleSum = 0.0f;
    for (int p = 0; p < count; ++p) {
        const GroupMember& m = members[pick[p]];
        const TriInfo& tf = info_[static_cast<std::size_t>(m.tri)];
        if ((tf.flags & kGroupWithAny) != 0) continue;
        const float angle = m.angle;
        r.os = Add(r.os, Scale(angle, m.os));
        r.ot = Add(r.ot, Scale(angle, m.ot));
        r.magS += angle * tf.magS;
        r.magT += angle * tf.magT;
        angleSum += angle;
    }
    if (NotZero(r.os)) r.os = Normalized(r.os);
    if (NotZero(r.ot)) r.ot = Normalized(r.ot);
    if (angleSum > 0) {
        r.magS /= angleSum;
        r.magT /= angleSum;
    }
    return r;
}

} // namespace core
} // namespace mikktspace
} // namespace QuorvelC_SDK_106
