#pragma once

#include <algorithm>
#include <vector>

#include "MaxHeap.h"

class INode;

// A growable array of plain values. Indices are ints; an index outside
// 0 .. Count() - 1 is the caller's fault (as in the host).
template <typename T>
class Tab : public MaxHeapOperators {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    // New elements are value-initialised; `resize` is accepted and not needed.
    int SetCount(int n, bool resize = true) {
        (void)resize;
        items_.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
        return Count();
    }
    void ZeroCount() { items_.clear(); }
    void Resize(int capacity) { items_.reserve(capacity < 0 ? 0 : static_cast<std::size_t>(capacity)); }
    void Shrink() { items_.shrink_to_fit(); }

    T& operator[](int i) { return items_[static_cast<std::size_t>(i)]; }
    const T& operator[](int i) const { return items_[static_cast<std::size_t>(i)]; }
    T* Addr(int i) { return items_.data() + i; }
    const T* Addr(int i) const { return items_.data() + i; }

    // Appends `num` elements; answers the index of the first one.
    int Append(int num, const T* elements, int allocExtra = 0) {
        const int at = Count();
        if (allocExtra > 0) items_.reserve(items_.size() + num + allocExtra);
        if (num > 0) items_.insert(items_.end(), elements, elements + num);
        return at;
    }
    // Inserts `num` elements before index `at` (clamped to the count).
    int Insert(int at, int num, const T* elements) {
        at = std::clamp(at, 0, Count());
        if (num > 0) items_.insert(items_.begin() + at, elements, elements + num);
        return at;
    }
    // Removes up to `num` elements from `start`; answers the new count.
    int Delete(int start, int num) {
        if (start < 0 || start >= Count() || num <= 0) return Count();
        const int end = std::min(Count(), start + num);
        items_.erase(items_.begin() + start, items_.begin() + end);
        return Count();
    }

private:
    std::vector<T> items_;
};

using INodeTab = Tab<INode*>;
