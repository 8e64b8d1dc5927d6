#include "TextOutput.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include <assimp/fast_atof.h>

namespace scenefiles {

namespace {

// What Assimp's number reader throws at a text that is none.
struct NotANumber {
    template <class... Parts> explicit NotANumber(Parts&&...) {}
};

// Every text tried here reads back as the same float with a correctly
// rounding reader; Assimp's reader (which adds the fraction in float and
// scales by a float power of ten) may read some of them a unit off. The
// first text both read alike is taken, the shortest if none is.
char* ExactText(float value, char* text, std::size_t size) {
    char* shortest = std::to_chars(text, text + size - 1, value).ptr;
    if (!std::isfinite(value)) return shortest;
    const auto readsBack = [&](char* end) {
        *end = 0;
        float read = 0.0f;
        try {
            Assimp::fast_atoreal_move<float, NotANumber>(text, read);
        } catch (const NotANumber&) {
            return false;
        }
        return std::memcmp(&read, &value, sizeof value) == 0;
    };
    if (readsBack(shortest)) return shortest;
    for (int digits = 9; digits <= 17; ++digits) {
        const auto result = std::to_chars(text, text + size - 1, value, std::chars_format::general, digits);
        if (result.ec == std::errc() && readsBack(result.ptr)) return result.ptr;
    }
    for (int decimals = 6; decimals <= 15; ++decimals) {
        const auto result = std::to_chars(text, text + size - 1, value, std::chars_format::fixed, decimals);
        if (result.ec == std::errc() && readsBack(result.ptr)) return result.ptr;
    }
    return std::to_chars(text, text + size - 1, value).ptr;
}

} // namespace

void TextOutput::Number(float value) {
    char digits[64];
    const char* end = ExactText(value, digits, sizeof digits);
    Put(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void TextOutput::Index(std::size_t value) {
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    Put(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

bool TextOutput::Flush() {
    if (ok && std::fwrite(buffer.data(), 1, buffer.size(), file) != buffer.size()) {
        ok = false;
        error = errno != 0 ? errno : EIO;
    }
    buffer.clear();
    return ok;
}

} // namespace scenefiles
