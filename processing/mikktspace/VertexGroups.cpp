// The vertex groups: starting from each ungrouped corner, the triangles
// reached across edges at the same welded index that keep the group's
// orientation. Single-threaded: which group a triangle that groups with any
// other joins depends on which group reached it first. Other threads take
// the tangent spaces of the groups already built meanwhile.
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
inline void Generator::Spread(int start, int g, std::vector<int>& stack) {
    stack.clear();
    stack.push_back(start);
    while (!stack.empty()) {
        const int t = stack.back();
        stack.pop_back();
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
        if (right >= 0) stack.push_back(right);
        if (left >= 0) stack.push_back(left);
    }
}

// Builds the groups in order: which group a triangle that groups with
// any other joins depends on which group reached it first. With progress
// given, each block of complete groups is published there, and the end.
void Generator::BuildGroups(GroupProgress* progress) {
    members_ = spareA_.Data(); // good entries are at most the entries
    // Which corners are grouped is kept apart from the triangles, which
    // the tangent spaces read next.
    grouped_.Allocate(static_cast<std::size_t>(goodTris_));
    std::memset(grouped_.Data(), 0, static_cast<std::size_t>(goodTris_));
    // The depth-first walk's triangles to visit. Local, like everything
    // this loop writes often: other threads read the generator meanwhile.
    std::vector<int> stack;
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
            if (left >= 0) Spread(left, g, stack);
            if (right >= 0) Spread(right, g, stack);
            offset += groups_[static_cast<std::size_t>(g)].memberCount;
            if (progress != nullptr && (g + 1) % GroupList::kBlock == 0) progress->Publish(g + 1);
        }
    if (progress != nullptr) progress->Finish(groups_.Count());
    grouped_.Free();
}

} // namespace core
} // namespace mikktspace
} // namespace QuorvelC_SDK_106
