#pragma once

#include <vector>

#include "sdk.h"

namespace QuorvelC_SDK_106 {

// The host library's image: width x height RGBA float pixels, each row its
// own zero-filled block aligned to 16 bytes so a pixel loads as one
// four-lane value. Pixel access is unchecked.
class HostImage final : public basic_QV_image<Color> {
public:
    HostImage() = default;
    HostImage(const HostImage&) = delete;
    HostImage& operator=(const HostImage&) = delete;

    void Release() override;
    uint32 GetWidth() const override { return width; }
    uint32 GetHeight() const override { return static_cast<uint32>(rows.size()); }
    Color& GetAverageColor(Color& out) const override;
    // Maps the luminance range [0, brightest] of the opaque pixels onto
    // [low, high], alpha included; answers the brightest luminance, or 0 when
    // the callback stopped the run.
    float NormalizeLuminance(float high, float low, IProgressCallback* callback) override;
    // Scales the opaque pixels' colour so that the largest absolute component
    // becomes 1, optionally encoded as 0.5 * v + 0.5.
    void NormalizeMaxComponent(bool encodeUnsigned, IProgressCallback* callback) override;
    void Fill(const Color& c) override;
    bool HasPartialAlpha() const override;
    bool HasOutOfRangeValues(bool rgbOnly) const override;
    void Clamp(float low, float high, bool includeAlpha) override;
    bool CopyTo(basic_QV_image<Color>& destination) const override;
    ~HostImage() override;
    Color* GetPixel(uint32 x, uint32 y) const override { return rows[y] + x; }
    void SetPixel(uint32 x, uint32 y, const Color& c) override { rows[y][x] = c; }
    bool Create(uint32 width, uint32 height) override;

private:
    void FreeRows() noexcept;

    uint32 width = 0;
    std::vector<Color*> rows;
};

} // namespace QuorvelC_SDK_106
