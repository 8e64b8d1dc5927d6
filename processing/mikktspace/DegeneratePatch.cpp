// Degenerate triangles take their spaces from the good triangles: each
// corner that of the first good corner with its welded index, and the corner
// a quad's degenerate half alone had that of the good half's corner at the
// same position.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "TangentGenerator.h"

namespace QuorvelC_SDK_106 {
namespace mikktspace {
namespace core {

void Generator::PatchDegenerates() {
    if (degenerateCount_ > 0) {
        // Each corner of a degenerate triangle takes the space of the first
        // entry of the good part of the triangle list with its welded
        // index. Only those indices are looked up: a bit per slot marks
        // them, and a sorted list holds their first entries.
        std::vector<std::uint64_t> wanted((static_cast<std::size_t>(slotCount_) + 63) / 64, 0);
        std::vector<int> keys;
        for (int t = goodTris_; t < totalTris_; ++t) {
            if ((info_[static_cast<std::size_t>(t)].flags & kQuadOneDegenerate) != 0) continue;
            for (int i = 0; i < 3; ++i) {
                const auto v = static_cast<std::size_t>(tri_[static_cast<std::size_t>(t) * 3 + i]);
                if ((wanted[v / 64] & (std::uint64_t{1} << (v % 64))) != 0) continue;
                wanted[v / 64] |= std::uint64_t{1} << (v % 64);
                keys.push_back(static_cast<int>(v));
            }
        }
        std::sort(keys.begin(), keys.end());
        std::vector<int> firstUse(keys.size(), -1);
        for (int j = 0; j < goodTris_ * 3; ++j) {
            const auto v = static_cast<std::size_t>(tri_[static_cast<std::size_t>(j)]);
            if ((wanted[v / 64] & (std::uint64_t{1} << (v % 64))) == 0) continue;
            wanted[v / 64] &= ~(std::uint64_t{1} << (v % 64)); // later entries come second
            firstUse[static_cast<std::size_t>(std::lower_bound(keys.begin(), keys.end(), static_cast<int>(v)) -
                                              keys.begin())] = j;
        }
        for (int t = goodTris_; t < totalTris_; ++t) {
            const TriInfo& ti = info_[static_cast<std::size_t>(t)];
            if ((ti.flags & kQuadOneDegenerate) != 0) continue;
            for (int i = 0; i < 3; ++i) {
                const int v = tri_[static_cast<std::size_t>(t) * 3 + i];
                const int j =
                    firstUse[static_cast<std::size_t>(std::lower_bound(keys.begin(), keys.end(), v) - keys.begin())];
                if (j < 0) continue;
                const TriInfo& src = info_[static_cast<std::size_t>(j / 3)];
                results_.Copy(ti.tspaceOffset + ti.faceCorner[i], src.tspaceOffset + src.faceCorner[j % 3]);
            }
        }
    }
    // The good half of a quad hands its space to the corner the degenerate
    // half alone had, from the corner at the same position.
    for (int t = 0; t < goodTris_ && halfDegenerateQuads_ > 0; ++t) {
        const TriInfo& ti = info_[static_cast<std::size_t>(t)];
        if ((ti.flags & kQuadOneDegenerate) == 0) continue;
        const int used = (1 << ti.faceCorner[0]) | (1 << ti.faceCorner[1]) | (1 << ti.faceCorner[2]);
        int missing = 0;
        if ((used & 2) == 0)
            missing = 1;
        else if ((used & 4) == 0)
            missing = 2;
        else if ((used & 8) == 0)
            missing = 3;
        const V3 dst = c_.Position(ti.tspaceOffset + missing);
        for (int i = 0; i < 3; ++i) {
            const int corner = ti.faceCorner[i];
            if (Equal(c_.Position(ti.tspaceOffset + corner), dst)) {
                results_.Copy(ti.tspaceOffset + missing, ti.tspaceOffset + corner);
                break;
            }
        }
    }
}

} // namespace core
} // namespace mikktspace
} // namespace QuorvelC_SDK_106
