/*
 * Keeps one text in two forms, wide and UTF-8. Each change builds both forms in locals and then
 * swaps them in, so the two stay in step and a failure changes neither.
 */
#include "quorvel/HostString.h"

#include <cwctype>

namespace QuorvelC_SDK_106 {

void HostString::Release() {
    try {
        delete this;
    } catch (...) {
    }
}

void HostString::Clear() {
    wide.clear();
    utf8.clear();
}

// Copies the bytes without a closing zero. out must not be null; an empty text just resizes it to
// 0.
bool HostString::GetUTF8Bytes(IArray<unsigned char>* out) const {
    try {
        const auto n = static_cast<uint32>(utf8.size());
        if (!out->Resize(n)) return false;
        if (n > 0) std::copy(utf8.begin(), utf8.end(), out->GetData());
        return true;
    } catch (...) {
        return false;
    }
}

// Both texts are built first and only then stored, so a failed conversion
// leaves the object as it was.
bool HostString::SetUnicode(const wchar_t* text) {
    try {
        std::wstring newWide = text ? text : L"";
        std::string newUtf8 = Utils::toUTF8(newWide.c_str());
        wide.swap(newWide);
        utf8.swap(newUtf8);
        return true;
    } catch (...) {
        return false;
    }
}

bool HostString::SetUTF8(const char* text) {
    try {
        std::string newUtf8 = text ? text : "";
        std::wstring newWide = Utils::toUNICODE(newUtf8.c_str());
        wide.swap(newWide);
        utf8.swap(newUtf8);
        return true;
    } catch (...) {
        return false;
    }
}

namespace {

// Maps one wchar_t at a time, so the wide text keeps its length, though the UTF-8 text may not. A
// failure is silent and leaves both texts unchanged.
template <class Map> void Transform(std::wstring& wide, std::string& utf8, Map map) {
    try {
        std::wstring changed = wide;
        for (wchar_t& c : changed)
            c = static_cast<wchar_t>(map(static_cast<std::wint_t>(c)));
        std::string changedUtf8 = Utils::toUTF8(changed.c_str());
        wide.swap(changed);
        utf8.swap(changedUtf8);
    } catch (...) {
    }
}

} // namespace

IString* HostString::ToUpper() {
    // towupper follows the current C locale. The returned pointer is this same object, not a new
    // string to release.
    Transform(wide, utf8, [](std::wint_t c) { return std::towupper(c); });
    return this;
}

IString* HostString::ToLower() {
    Transform(wide, utf8, [](std::wint_t c) { return std::towlower(c); });
    return this;
}

} // namespace QuorvelC_SDK_106
