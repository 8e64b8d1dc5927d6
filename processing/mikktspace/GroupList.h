// The vertex groups of the tangent generator: the corners around one welded
// vertex that are averaged together, and the list that holds them.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace QuorvelC_SDK_106 {
namespace mikktspace {
namespace core {

struct Group {
    int firstMember; // offset into the member buffer
    int memberCount;
    int vertex; // welded index all member corners share
    bool orientPreserving;
};

// The groups, in blocks allocated as the list grows: the list costs only the
// room it fills, and a group never moves once it is written.
class GroupList {
public:
    static constexpr int kBlockBits = 12;
    static constexpr int kBlock = 1 << kBlockBits;

    // Room for the table of up to `most` groups; no block yet.
    void Prepare(std::size_t most) {
        blocks_.clear();
        blocks_.resize(most / kBlock + 1);
        count_ = 0;
    }
    // A new group at the end (its fields to be set by the caller).
    Group& Add() {
        const auto block = static_cast<std::size_t>(count_ >> kBlockBits);
        if (!blocks_[block]) blocks_[block].reset(new Group[kBlock]);
        return At(count_++);
    }
    Group& operator[](std::size_t g) { return At(static_cast<int>(g)); }
    const Group& operator[](std::size_t g) const { return blocks_[g >> kBlockBits][g & (kBlock - 1)]; }
    int Count() const { return count_; }
    void Free() {
        std::vector<std::unique_ptr<Group[]>>().swap(blocks_);
        count_ = 0;
    }

private:
    Group& At(int g) {
        return blocks_[static_cast<std::size_t>(g >> kBlockBits)][static_cast<std::size_t>(g & (kBlock - 1))];
    }
    std::vector<std::unique_ptr<Group[]>> blocks_;
    // On a cache line of its own: it changes with every group while
    // other threads read the blocks.
    alignas(64) int count_ = 0;
};

} // namespace core
} // namespace mikktspace
} // namespace QuorvelC_SDK_106
