#pragma once

#include "IArray.h"
#include "Types.h"

namespace QuorvelC_SDK_106 {

// Text object that keeps a wide and a UTF-8 copy of the same text.
class IString {
public:
    virtual void Release() = 0;
    virtual bool IsEmpty() const = 0;
    virtual uint32 GetLength() const = 0;
    virtual void Clear() = 0;
    virtual const wchar_t* GetUnicode() const = 0;
    virtual const char* GetUTF8() const = 0;
    virtual bool GetUTF8Bytes(IArray<unsigned char>* out) const = 0;
    virtual bool SetUnicode(const wchar_t* text) = 0;
    virtual bool SetUTF8(const char* text) = 0;
    virtual IString* ToUpper() = 0;
    virtual IString* ToLower() = 0;
    virtual ~IString() = default;
};

} // namespace QuorvelC_SDK_106
