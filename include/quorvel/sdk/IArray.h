/*
 * An abstract array reached by virtual calls alone, so the order of the declarations decides which
 * table entry a call uses.
 */
#pragma once

#include "Types.h"

namespace QuorvelC_SDK_106 {

template <class T> struct basic_QV_trait {};

// Growable array. Note the destructor's place between GetData and GetItem.
template <class T> class IArray : public basic_QV_trait<T> {
public:
    virtual void Release() = 0;
    virtual bool IsEmpty() const = 0;
    virtual uint32 GetSize() const = 0;
    virtual bool Resize(uint32 n) = 0;
    virtual void Clear() = 0;
    virtual bool Add(const T& item) = 0;
    virtual const T* GetData() const = 0;
    virtual T* GetData() = 0;
    // Being virtual, it takes up table space here, so moving it would shift the accessors below.
    virtual ~IArray() = default;
    virtual const T* GetItem(uint32 i) const = 0;
    virtual T* GetItem(uint32 i) = 0;
    virtual void SetItem(uint32 i, const T& item) = 0;
};

} // namespace QuorvelC_SDK_106
