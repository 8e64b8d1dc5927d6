/*
 * Keeps one flag per index; reading outside the range gives false and writing there does nothing,
 * so callers need no range check.
 */
#pragma once

#include <vector>

#include "MaxHeap.h"

// A set of element indices (a selection).
class BitArray : public MaxHeapOperators {
public:
    BitArray() = default;
    explicit BitArray(int size) : bits_(size < 0 ? 0 : static_cast<std::size_t>(size), false) {}

    int GetSize() const { return static_cast<int>(bits_.size()); }
    // Growing adds clear bits and shrinking discards the tail: going from 8 to 4 and back leaves
    // bits 4 to 7 clear.
    void SetSize(int size) { bits_.resize(size < 0 ? 0 : static_cast<std::size_t>(size), false); }
    bool operator[](int i) const { return i >= 0 && i < GetSize() && bits_[static_cast<std::size_t>(i)]; }
    void Set(int i, bool on = true) { if (i >= 0 && i < GetSize()) bits_[static_cast<std::size_t>(i)] = on; }
    void Clear(int i) { Set(i, false); }
    void SetAll() { bits_.assign(bits_.size(), true); }
    void ClearAll() { bits_.assign(bits_.size(), false); }
    int NumberSet() const {
        int n = 0;
        for (bool b : bits_) n += b ? 1 : 0;
        return n;
    }

private:
    std::vector<bool> bits_;
};
