#pragma once

// Every file this library reads or writes stores its numbers as
// little-endian 32-bit words (floats as their bit pattern). These helpers
// move words between file order and host order. Every helper takes the
// host's byte order as a template parameter (the machine's own by default) so
// that the big-endian path is compiled and tested on every machine.

#include <bit>
#include <cstddef>
#include <cstring>

#include "quorvel/sdk/Types.h"

namespace QuorvelC_SDK_106::LittleEndian {

template <std::endian Host = std::endian::native> uint32 Load32(const unsigned char* p) noexcept {
    if constexpr (Host == std::endian::little) {
        uint32 v;
        std::memcpy(&v, p, 4);
        return v;
    } else {
        return uint32(p[0]) | (uint32(p[1]) << 8) | (uint32(p[2]) << 16) | (uint32(p[3]) << 24);
    }
}

template <std::endian Host = std::endian::native> void Store32(unsigned char* p, uint32 v) noexcept {
    if constexpr (Host == std::endian::little) {
        std::memcpy(p, &v, 4);
    } else {
        p[0] = static_cast<unsigned char>(v);
        p[1] = static_cast<unsigned char>(v >> 8);
        p[2] = static_cast<unsigned char>(v >> 16);
        p[3] = static_cast<unsigned char>(v >> 24);
    }
}

template <std::endian Host = std::endian::native> float LoadFloat(const unsigned char* p) noexcept {
    return std::bit_cast<float>(Load32<Host>(p));
}
template <std::endian Host = std::endian::native> void StoreFloat(unsigned char* p, float f) noexcept {
    Store32<Host>(p, std::bit_cast<uint32>(f));
}

// Reverses the bytes of each of count 32-bit words.
inline void SwapWords(void* words, std::size_t count) noexcept {
    auto* p = static_cast<unsigned char*>(words);
    for (std::size_t i = 0; i < count; ++i, p += 4) {
        uint32 w;
        std::memcpy(&w, p, 4);
        w = (w >> 24) | ((w >> 8) & 0x0000FF00u) | ((w << 8) & 0x00FF0000u) | (w << 24);
        std::memcpy(p, &w, 4);
    }
}

// Turns count words just read from a file into host order, in place.
template <std::endian Host = std::endian::native>
void FileToHostInPlace(void* words, std::size_t count) noexcept {
    if constexpr (Host != std::endian::little) SwapWords(words, count);
}

// Copies count host-order words into file order at out.
template <std::endian Host = std::endian::native>
void HostToFile(const void* words, unsigned char* out, std::size_t count) noexcept {
    if (count == 0) return;
    std::memcpy(out, words, count * 4);
    if constexpr (Host != std::endian::little) SwapWords(out, count);
}

} // namespace QuorvelC_SDK_106::LittleEndian
