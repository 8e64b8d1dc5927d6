/*
 * Stores an image as separately allocated rows and runs its fill, measuring and normalising passes
 * over them. Create builds the rows that the other methods walk; `rows` and `width` must agree, so
 * FreeRows resets both. Each normalising method makes two passes, a search for the largest value
 * and then a rescale that depends on it, and asks the callback before each row. Failed allocations
 * and throwing callbacks end in an early return instead of an exception.
 */
#include "quorvel/HostImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "sdk/ProgressSteps.h"

namespace QuorvelC_SDK_106 {

namespace {

constexpr std::align_val_t kRowAlignment{16};

// Returns zeroed pixels, or null when memory runs out. The aligned form of new must be paired with
// the aligned delete in FreeRow.
Color* AllocateRow(uint32 width) noexcept {
    const std::size_t bytes = static_cast<std::size_t>(width) * sizeof(Color);
    void* block = ::operator new(bytes, kRowAlignment, std::nothrow);
    if (block != nullptr) std::memset(block, 0, bytes);
    return static_cast<Color*>(block);
}

void FreeRow(Color* row) noexcept { ::operator delete(row, kRowAlignment); }

// (100 x rows done) / height, as a whole percent.
uint8 Percent(uint32 y, uint32 height) noexcept { return static_cast<uint8>(static_cast<uint64>(y) * 100u / height); }

// A callback that fails counts as one that asked to stop.
bool GoOn(IProgressCallback* callback, const wchar_t* text, uint8 percent) noexcept {
    try {
        return callback->Notify(text, percent);
    } catch (...) {
        return false;
    }
}

bool Before(const ProgressSteps& steps, uint32 y) noexcept {
    try {
        return steps.Before(y);
    } catch (...) {
        return false;
    }
}

// The lower bound is applied last, so it wins if low is greater than high.
float Clamped(float value, float low, float high) noexcept { return std::max(std::min(value, high), low); }

} // namespace

// The object deletes itself, so it must have been created with new and must not be touched after
// this call.
void HostImage::Release() {
    try {
        delete this;
    } catch (...) {
    }
}

HostImage::~HostImage() { FreeRows(); }

void HostImage::FreeRows() noexcept {
    for (Color* row : rows)
        FreeRow(row);
    rows.clear();
    width = 0;
}

bool HostImage::Create(uint32 newWidth, uint32 newHeight) {
    FreeRows();
    if (newWidth == 0 || newHeight == 0) return true;
    try {
        // Null entries let FreeRows run after a failure partway through the row loop, because
        // deleting a null pointer does nothing.
        rows.assign(newHeight, nullptr);
    } catch (...) {
        rows.clear();
        return false;
    }
    // The old pixels are already gone by this point, so a failed Create leaves an empty image, not
    // the previous one.
    width = newWidth;
    for (Color*& row : rows) {
        row = AllocateRow(newWidth);
        if (row == nullptr) {
            FreeRows();
            return false;
        }
    }
    return true;
}

Color& HostImage::GetAverageColor(Color& out) const {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    for (const Color* row : rows) {
        for (uint32 x = 0; x < width; ++x) {
            r += row[x].r;
            g += row[x].g;
            b += row[x].b;
            a += row[x].a;
        }
    }
    const float scale = 1.0f / static_cast<float>(static_cast<uint32>(width * GetHeight()));
    out = Color(r * scale, g * scale, b * scale, a * scale);
    return out;
}

void HostImage::Fill(const Color& c) {
    const Color value = c; // c may be one of our own pixels
    for (Color* row : rows)
        std::fill(row, row + width, value);
}

bool HostImage::HasPartialAlpha() const {
    for (const Color* row : rows) {
        for (uint32 x = 0; x < width; ++x) {
            // The sign is ignored: an alpha of -0.5 counts as partial, while 0, 1 and -1 do not.
            const float alpha = std::fabs(row[x].a);
            if (alpha > 0.0f && alpha < 1.0f) return true;
        }
    }
    return false;
}

bool HostImage::HasOutOfRangeValues(bool rgbOnly) const {
    const auto outside = [](float v) { return v < 0.0f || v > 1.0f; };
    for (const Color* row : rows) {
        for (uint32 x = 0; x < width; ++x) {
            const Color& p = row[x];
            if (outside(p.r) || outside(p.g) || outside(p.b)) return true;
            if (!rgbOnly && outside(p.a)) return true;
        }
    }
    return false;
}

void HostImage::Clamp(float low, float high, bool includeAlpha) {
    for (Color* row : rows) {
        for (uint32 x = 0; x < width; ++x) {
            Color& p = row[x];
            p.r = Clamped(p.r, low, high);
            p.g = Clamped(p.g, low, high);
            p.b = Clamped(p.b, low, high);
            if (includeAlpha) p.a = Clamped(p.a, low, high);
        }
    }
}

bool HostImage::CopyTo(basic_QV_image<Color>& destination) const {
    // Re-creating ourselves first would wipe the very pixels to be copied.
    if (&destination == this) return true;
    try {
        // The destination is known only through its interface, so it is sized by Create and filled
        // pixel by pixel. A failure after this point can leave it partly filled.
        if (!destination.Create(width, GetHeight())) return false;
        for (uint32 y = 0; y < GetHeight(); ++y) {
            for (uint32 x = 0; x < width; ++x)
                destination.SetPixel(x, y, rows[y][x]);
        }
        return true;
    } catch (...) {
        return false;
    }
}

// Returns the brightest luminance found before scaling, or 0 when the callback stops either pass.
float HostImage::NormalizeLuminance(float high, float low, IProgressCallback* callback) {
    const uint32 height = GetHeight();

    float brightest = 0.0f;
    const ProgressSteps search(callback, L"Normalizing image, (searching max luminance)...", height);
    for (uint32 y = 0; y < height; ++y) {
        if (!Before(search, y)) return 0.0f;
        const Color* row = rows[y];
        for (uint32 x = 0; x < width; ++x) {
            const Color& p = row[x];
            // Written as a negated comparison so that a NaN alpha is skipped along with zero and
            // negative ones.
            if (!(p.a > 0.0f)) continue;
            const float luminance = (p.g * 0.59f + p.r * 0.3f) + p.b * 0.11f;
            if (luminance > brightest) brightest = luminance;
        }
    }
    // A nearly black or fully transparent image is left unchanged, which also keeps the division
    // below away from zero.
    if (brightest < 1e-5f) return brightest;

    // The luminance weights add up to 1, so the brightest pixel lands on `high`. With a brightest
    // value of 4, high 1 and low 0, the factor is 0.25 and a component of 2 becomes 0.5.
    const float factor = (high - low) / brightest;
    for (uint32 y = 0; y < height; ++y) {
        if (callback != nullptr && !GoOn(callback, L"Normalizing image...", Percent(y, height))) return 0.0f;
        Color* row = rows[y];
        for (uint32 x = 0; x < width; ++x) {
            Color& p = row[x];
            if (!(p.a > 0.0f)) continue;
            p.r = p.r * factor + low;
            p.g = p.g * factor + low;
            p.b = p.b * factor + low;
            p.a = p.a * factor + low;
        }
    }
    return brightest;
}

void HostImage::NormalizeMaxComponent(bool encodeUnsigned, IProgressCallback* callback) {
    const uint32 height = GetHeight();

    float largest = 0.0f;
    const ProgressSteps search(callback, L"Searching max RGB component...", height);
    for (uint32 y = 0; y < height; ++y) {
        if (!Before(search, y)) return;
        const Color* row = rows[y];
        for (uint32 x = 0; x < width; ++x) {
            const Color& p = row[x];
            if (!(p.a > 0.0f)) continue;
            // Absolute values are compared so that negative components, as in signed vectors, also
            // end within -1 to 1.
            const float component = std::max(std::max(std::fabs(p.r), std::fabs(p.g)), std::fabs(p.b));
            if (component > largest) largest = component;
        }
    }
    if (std::fabs(largest) < 1e-6f) return;

    const float scale = 1.0f / largest;
    for (uint32 y = 0; y < height; ++y) {
        if (callback != nullptr && !GoOn(callback, L"Adjusting image with max RGB component...", Percent(y, height)))
            return;
        Color* row = rows[y];
        for (uint32 x = 0; x < width; ++x) {
            Color& p = row[x];
            if (!(p.a > 0.0f)) continue;
            p.r *= scale;
            p.g *= scale;
            p.b *= scale;
            if (encodeUnsigned) {
                // Maps -1..1 to 0..1. If the largest magnitude is 4, a component of -4 scales to
                // -1 and is stored as 0, while 2 scales to 0.5 and is stored as 0.75.
                p.r = p.r * 0.5f + 0.5f;
                p.g = p.g * 0.5f + 0.5f;
                p.b = p.b * 0.5f + 0.5f;
            }
        }
    }
}

} // namespace QuorvelC_SDK_106
