// The vertex groups: starting from each ungrouped corner, the triangles
// reached across edges at the same welded index that keep the group's
// orientation. Single-threaded: which group a triangle that groups with any
// other joins depends on which group reached it first.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "TangentGenerator.h"

namespace QuorvelC_SDK_106 {
namespace mikktspace {
namespace core {

// Adds triangle t, and through its two edges at the group's vertex its
// neighbours, to group g (depth first, left neighbour first).
inline void Generator::Spread(int start, int g) {
    stack_.clear();
    stack_.push_back(start);
    while (!stack_.empty()) {
        const int t = stack_.back();
        stack_.pop_back();
        TriInfo& ti = info_[static_cast<std::size_t>(t)];
        std::uint8_t& grouped = grouped_[static_cast<std::size_t>(t)];
        Group& grp = groups_[static_cast<std::size_t>(g)];
        const int i = CornerOf(t, grp.vertex);
        if ((grouped & (1 << i)) != 0) continue;
        if ((ti.flags & kGroupWithAny) != 0 && grouped == 0)
            ti.flags = static_cast<std::uint8_t>((ti.flags & ~kOrientPreserving) |
                                                 (grp.orientPreserving ? kOrientPreserving : 0));
        if (((ti.flags & kOrientPreserving) != 0) != grp.orientPreserving) continue;
        members_[static_cast<std::size_t>(grp.firstMember + grp.memberCount++)] = t;
        grouped = static_cast<std::uint8_t>(grouped | (1 << i));
        const int left = ti.neighbour[i];
        const int right = ti.neighbour[i > 0 ? i - 1 : 2];
        if (right >= 0) stack_.push_back(right);
        if (left >= 0) stack_.push_back(left);
    }
}

// Builds the groups in order: which group a triangle that groups with
// any other joins depends on which group reached it first.
void Generator::BuildGroups() {
    members_ = spareA_.Data(); // good entries are at most the entries
    // Which corners are grouped is kept apart from the triangles, which
    // the tangent spaces read next.
    grouped_.Allocate(static_cast<std::size_t>(goodTris_));
    std::memset(grouped_.Data(), 0, static_cast<std::size_t>(goodTris_));
    int offset = 0;
    for (int f = 0; f < goodTris_; ++f)
        for (int i = 0; i < 3; ++i) {
            TriInfo& ti = info_[static_cast<std::size_t>(f)];
            std::uint8_t& grouped = grouped_[static_cast<std::size_t>(f)];
            if ((ti.flags & kGroupWithAny) != 0 || (grouped & (1 << i)) != 0) continue;
            const int g = groups_.Count();
            Group& added = groups_.Add();
            added = {offset, 0, tri_[static_cast<std::size_t>(f) * 3 + i], (ti.flags & kOrientPreserving) != 0};
            members_[static_cast<std::size_t>(offset + added.memberCount++)] = f;
            grouped = static_cast<std::uint8_t>(grouped | (1 << i));
            const int left = ti.neighbour[i];
            const int right = ti.neighbour[i > 0 ? i - 1 : 2];
            if (left >= 0) Spread(left, g);
            if (right >= 0) Spread(right, g);
            offset += groups_[static_cast<std::size_t>(g)].memberCount;
        }
    std::vector<int>().swap(stack_);
    grouped_.Free();
}

} // namespace core
} // namespace mikktspace
} // namespace QuorvelC_SDK_106
