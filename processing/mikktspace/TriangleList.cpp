// The triangle list: faces split into triangles with their corner slots,
// degenerate triangles marked and the others' tangent directions derived;
// later the degenerate triangles are moved to the back of the list.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "TangentGenerator.h"

namespace QuorvelC_SDK_106 {
namespace mikktspace {
namespace core {

// Bounding box of the numbers seen; a component that saw none has lo > hi.
struct Box {
    static constexpr float kInf = std::numeric_limits<float>::infinity();
    V3 lo{kInf, kInf, kInf}, hi{-kInf, -kInf, -kInf};
    void Add(const V3& p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
};

struct ListCounts {
    Box box;
    int degenerates = 0;
    int halfDegenerateQuads = 0;
};

// Lists the triangles with their corner slots, marks the degenerate ones
// and derives the others' tangent directions. Everything here depends only
// on corner values, which welding keeps, so it reads the slots directly.
// It also takes the bounding box of the list's positions for the weld,
// starting from firstPosition in place of the first entry's. Each part of
// the face list is done on its own thread.
void Generator::BuildTriangleList(const V3& firstPosition) {
    tri_.Allocate(static_cast<std::size_t>(totalTris_) * 3);
    info_.Allocate(static_cast<std::size_t>(totalTris_));
    const int parts = static_cast<int>(faceParts_.size()) - 1;
    std::vector<ListCounts> counts(static_cast<std::size_t>(parts));
    RunParts(parts, threads_, [&](int p) {
        // Kept in a local meanwhile, so that no two threads write to one
        // cache line.
        ListCounts own;
        ListTriangles(faceParts_[static_cast<std::size_t>(p)], faceParts_[static_cast<std::size_t>(p) + 1].face, own);
        counts[static_cast<std::size_t>(p)] = own;
    });
    // The box is the smallest and largest of the numbers; the order in
    // which they are met changes at most the sign of a zero bound, which
    // puts no corner in another grid cell. A NaN start stays NaN.
    boxLo_ = boxHi_ = firstPosition;
    auto merge = [](float& lo, float& hi, float partLo, float partHi) {
        if (!(partLo <= partHi)) return;
        if (lo > partLo) lo = partLo;
        if (hi < partHi) hi = partHi;
    };
    degenerateCount_ = 0;
    halfDegenerateQuads_ = 0;
    for (int p = 0; p < parts; ++p) {
        const Box& b = counts[static_cast<std::size_t>(p)].box;
        degenerateCount_ += counts[static_cast<std::size_t>(p)].degenerates;
        halfDegenerateQuads_ += counts[static_cast<std::size_t>(p)].halfDegenerateQuads;
        merge(boxLo_.x, boxHi_.x, b.lo.x, b.hi.x);
        merge(boxLo_.y, boxHi_.y, b.lo.y, b.hi.y);
        merge(boxLo_.z, boxHi_.z, b.lo.z, b.hi.z);
    }
    goodTris_ = totalTris_ - degenerateCount_;
}

// The triangles of faces from.face up to endFace. The two halves of a
// quad are settled together: exactly one degenerate marks both for
// patching, two healthy ones get one orientation.
inline void Generator::ListTriangles(const FacePart& from, int endFace, ListCounts& counts) {
    Box& box = counts.box;
    int slot = from.slot, t = from.triangle;
    for (int f = from.face; f < endFace; ++f) {
        const int n = src_.GetNumVerticesOfFace(f);
        if (n != 3 && n != 4) continue;
        auto put = [&](int a, int b, int cc) {
            TriInfo& ti = info_[static_cast<std::size_t>(t)];
            ti.tspaceOffset = slot;
            ti.flags = n == 4 ? kInQuad : 0;
            ti.faceCorner[0] = static_cast<std::uint8_t>(a);
            ti.faceCorner[1] = static_cast<std::uint8_t>(b);
            ti.faceCorner[2] = static_cast<std::uint8_t>(cc);
            tri_[static_cast<std::size_t>(t) * 3 + 0] = slot + a;
            tri_[static_cast<std::size_t>(t) * 3 + 1] = slot + b;
            tri_[static_cast<std::size_t>(t) * 3 + 2] = slot + cc;
            if (t > 0) box.Add(c_.Position(slot + a));
            box.Add(c_.Position(slot + b));
            box.Add(c_.Position(slot + cc));
            if (Derive(ti, slot + a, slot + b, slot + cc)) ++counts.degenerates;
            ++t;
        };
        if (n == 3) {
            put(0, 1, 2);
        } else {
            const V3 t0 = c_.TexCoord(slot), t1 = c_.TexCoord(slot + 1);
            const V3 t2 = c_.TexCoord(slot + 2), t3 = c_.TexCoord(slot + 3);
            const float uv02 = LengthSquared(Sub(t2, t0));
            const float uv13 = LengthSquared(Sub(t3, t1));
            bool diagonal02;
            if (uv02 < uv13) {
                diagonal02 = true;
            } else if (uv13 < uv02) {
                diagonal02 = false;
            } else {
                const V3 p0 = c_.Position(slot), p1 = c_.Position(slot + 1);
                const V3 p2 = c_.Position(slot + 2), p3 = c_.Position(slot + 3);
                const float d02 = LengthSquared(Sub(p2, p0));
                const float d13 = LengthSquared(Sub(p3, p1));
                diagonal02 = !(d13 < d02);
            }
            if (diagonal02) {
                put(0, 1, 2);
                put(0, 2, 3);
            } else {
                put(0, 1, 3);
                put(1, 2, 3);
            }
            if (SettleQuad(t - 2)) ++counts.halfDegenerateQuads;
        }
        slot += n;
    }
}

// Degenerate flag, or the tangent directions, magnitudes and orientation
// of the triangle with corner slots a, b, c. True for a degenerate one.
inline bool Generator::Derive(TriInfo& ti, int a, int b, int c) {
    for (int i = 0; i < 3; ++i)
        ti.neighbour[i] = -1;
    const V3 v1 = c_.Position(a), v2 = c_.Position(b), v3 = c_.Position(c);
    if (Equal(v1, v2) || Equal(v1, v3) || Equal(v2, v3)) {
        ti.flags |= kDegenerate;
        return true;
    }
    ti.os = {0.0f, 0.0f, 0.0f};
    ti.ot = {0.0f, 0.0f, 0.0f};
    ti.magS = 0.0f;
    ti.magT = 0.0f;
    ti.flags |= kGroupWithAny;

    const V3 t1 = c_.TexCoord(a), t2 = c_.TexCoord(b), t3 = c_.TexCoord(c);
    const float t21x = t2.x - t1.x, t21y = t2.y - t1.y;
    const float t31x = t3.x - t1.x, t31y = t3.y - t1.y;
    const V3 d1 = Sub(v2, v1), d2 = Sub(v3, v1);
    const float signedArea = t21x * t31y - t21y * t31x;
    const V3 os = Sub(Scale(t31y, d1), Scale(t21y, d2));
    const V3 ot = Add(Scale(-t31x, d1), Scale(t21x, d2));
    if (signedArea > 0) ti.flags |= kOrientPreserving;
    if (NotZero(signedArea)) {
        const float absArea = std::fabs(signedArea);
        const float lenOs = Length(os), lenOt = Length(ot);
        const float sign = (ti.flags & kOrientPreserving) == 0 ? -1.0f : 1.0f;
        if (NotZero(lenOs)) ti.os = Scale(sign / lenOs, os);
        if (NotZero(lenOt)) ti.ot = Scale(sign / lenOt, ot);
        ti.magS = lenOs / absArea;
        ti.magT = lenOt / absArea;
        if (NotZero(ti.magS) && NotZero(ti.magT)) ti.flags &= static_cast<std::uint8_t>(~kGroupWithAny);
    }
    return false;
}

// Unsigned area of triangle t in texture space.
inline float Generator::TexArea(int t) const {
    const V3 t1 = c_.TexCoord(tri_[static_cast<std::size_t>(t) * 3 + 0]);
    const V3 t2 = c_.TexCoord(tri_[static_cast<std::size_t>(t) * 3 + 1]);
    const V3 t3 = c_.TexCoord(tri_[static_cast<std::size_t>(t) * 3 + 2]);
    const float t21x = t2.x - t1.x, t21y = t2.y - t1.y;
    const float t31x = t3.x - t1.x, t31y = t3.y - t1.y;
    const float area = t21x * t31y - t21y * t31x;
    return area < 0 ? -area : area;
}

// Triangles t and t + 1, the halves of one quad: with exactly one of
// them degenerate both are marked (the healthy half is patched specially
// later) and true is returned; two healthy halves get one orientation.
inline bool Generator::SettleQuad(int t) {
    TriInfo& a = info_[static_cast<std::size_t>(t)];
    TriInfo& b = info_[static_cast<std::size_t>(t) + 1];
    const bool aDegenerate = (a.flags & kDegenerate) != 0, bDegenerate = (b.flags & kDegenerate) != 0;
    if (aDegenerate != bDegenerate) {
        a.flags |= kQuadOneDegenerate;
        b.flags |= kQuadOneDegenerate;
        return true;
    }
    if (!aDegenerate && ((a.flags & kOrientPreserving) != 0) != ((b.flags & kOrientPreserving) != 0)) {
        const bool keepFirst = (b.flags & kGroupWithAny) != 0 || TexArea(t) >= TexArea(t + 1);
        TriInfo& from = keepFirst ? a : b;
        TriInfo& to = keepFirst ? b : a;
        to.flags = static_cast<std::uint8_t>((to.flags & ~kOrientPreserving) | (from.flags & kOrientPreserving));
    }
    return false;
}

void Generator::MoveDegeneratesBack() {
    // Good triangles keep their order and move to the front; with none
    // degenerate, every triangle is where it belongs.
    if (degenerateCount_ == 0) return;
    int nextGood = 1;
    for (int t = 0; t < goodTris_; ++t) {
        if (!IsDegenerate(t)) {
            if (nextGood < t + 2) nextGood = t + 2;
            continue;
        }
        while (nextGood < totalTris_ && IsDegenerate(nextGood))
            ++nextGood;
        if (nextGood >= totalTris_) break; // cannot happen: counts agree
        SwapTriangles(t, nextGood);
        ++nextGood;
    }
}

inline bool Generator::IsDegenerate(int t) const {
    return (info_[static_cast<std::size_t>(t)].flags & kDegenerate) != 0;
}

inline void Generator::SwapTriangles(int a, int b) {
    for (int i = 0; i < 3; ++i)
        std::swap(tri_[static_cast<std::size_t>(a) * 3 + i], tri_[static_cast<std::size_t>(b) * 3 + i]);
    std::swap(info_[static_cast<std::size_t>(a)], info_[static_cast<std::size_t>(b)]);
}

} // namespace core
} // namespace mikktspace
} // namespace QuorvelC_SDK_106
