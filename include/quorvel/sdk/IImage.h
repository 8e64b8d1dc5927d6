/*
 * Abstract image whose pixel type is a template parameter, with whole-image operations beside
 * single-pixel access; the host's CreateImage hands it out with Color pixels.
 */
#pragma once

#include "Color.h"
#include "Types.h"

namespace QuorvelC_SDK_106 {

class IProgressCallback;

// A width x height array of pixels, addressed as (column x, row y).
template <class T> class basic_QV_image {
public:
    virtual void Release() = 0;
    virtual uint32 GetWidth() const = 0;
    virtual uint32 GetHeight() const = 0;
    virtual T& GetAverageColor(T& out) const = 0;
    virtual float NormalizeLuminance(float high, float low, IProgressCallback* callback) = 0;
    virtual void NormalizeMaxComponent(bool encodeUnsigned, IProgressCallback* callback) = 0;
    virtual void Fill(const T& c) = 0;
    virtual bool HasPartialAlpha() const = 0;
    virtual bool HasOutOfRangeValues(bool rgbOnly) const = 0;
    virtual void Clamp(float low, float high, bool includeAlpha) = 0;
    virtual bool CopyTo(basic_QV_image<T>& destination) const = 0;
    virtual ~basic_QV_image() = default;
    // Although const, this yields a writable pointer, so a const image reference does not keep its
    // pixels from being changed.
    virtual T* GetPixel(uint32 x, uint32 y) const = 0;
    // The pixel type is passed by reference, never converted from another colour format here.
    virtual void SetPixel(uint32 x, uint32 y, const T& c) = 0;
    virtual bool Create(uint32 width, uint32 height) = 0;
};

} // namespace QuorvelC_SDK_106
