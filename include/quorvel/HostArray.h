/*
 * A growable byte buffer behind the SDK's IArray interface, stored in a vector that frees its own
 * memory.
 */
#pragma once

#include <vector>

#include "sdk.h"

namespace QuorvelC_SDK_106 {

template <class T> class HostArray;

// Byte array over a std::vector; allocating operations report failure as false.
template <> class HostArray<unsigned char> final : public IArray<unsigned char> {
public:
    HostArray() = default;

    void Release() override;
    bool IsEmpty() const override { return data.empty(); }
    uint32 GetSize() const override { return static_cast<uint32>(data.size()); }
    bool Resize(uint32 n) override;
    void Clear() override { data.clear(); }
    bool Add(const unsigned char& b) override;
    // The pointer is good only until the array grows or is destroyed, and may be null while the
    // array is empty.
    const unsigned char* GetData() const override { return data.data(); }
    unsigned char* GetData() override { return data.data(); }
    ~HostArray() override = default;
    const unsigned char* GetItem(uint32 i) const override { return data.data() + i; }
    unsigned char* GetItem(uint32 i) override { return data.data() + i; }
    // Unchecked, as is GetItem: i must be below GetSize(), so Resize or Add has to come first.
    void SetItem(uint32 i, const unsigned char& b) override { data[i] = b; }

private:
    std::vector<unsigned char> data;
};

} // namespace QuorvelC_SDK_106
