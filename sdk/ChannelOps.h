#pragma once

#include <vector>

#include "quorvel/sdk/Types.h"
#include "sdk/FreshMemory.h"

namespace QuorvelC_SDK_106::ChannelOps {

// The allocating channel operations: each reports failure as false and then
// leaves the container as it was.

template <class T> bool Append(std::vector<T>& channel, const T& item) noexcept {
    try {
        const T copy = item; // item may be an element of channel itself
        channel.push_back(copy);
        return true;
    } catch (...) {
        return false;
    }
}

template <class T> bool Reserve(std::vector<T>& channel, uint32 n) noexcept {
    try {
        if (channel.capacity() < n) channel.reserve(n);
        return true;
    } catch (...) {
        return false;
    }
}

template <class T> bool Resize(std::vector<T>& channel, uint32 n) noexcept {
    try {
        // Large new room is mapped in on several threads before resize
        // writes it, which is faster than faulting it in page by page.
        if (n > channel.size()) FreshMemory::ReserveMapped(channel, n, FreshMemory::Processors());
        channel.resize(n);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace QuorvelC_SDK_106::ChannelOps
