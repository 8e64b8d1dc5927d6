#pragma once

#include <string>

#include "sdk.h"

namespace QuorvelC_SDK_106 {

// IString keeping the wide and UTF-8 texts in step. A failed Set leaves both
// texts as they were.
class HostString final : public IString {
public:
    HostString() = default;

    void Release() override;
    bool IsEmpty() const override { return wide.empty(); }
    uint32 GetLength() const override { return static_cast<uint32>(wide.size()); }
    void Clear() override;
    const wchar_t* GetUnicode() const override { return wide.c_str(); }
    const char* GetUTF8() const override { return utf8.c_str(); }
    bool GetUTF8Bytes(IArray<unsigned char>* out) const override;
    bool SetUnicode(const wchar_t* text) override;
    bool SetUTF8(const char* text) override;
    IString* ToUpper() override;
    IString* ToLower() override;
    ~HostString() override = default;

private:
    std::wstring wide;
    std::string utf8;
};

} // namespace QuorvelC_SDK_106
