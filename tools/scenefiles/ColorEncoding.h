#pragma once

namespace scenefiles {

// Scene files disagree on what a colour component means: glTF stores linear
// values, the SBM file (and FBX, PLY and OBJ as modellers write them) 8-bit
// sRGB-encoded ones. These are the exact sRGB transfer functions, worked out
// in double precision.
double SrgbToLinear(double encoded) noexcept;
double LinearToSrgb(double linear) noexcept;

// The 8-bit value nearest a component of 0 to 1, as the float nearest its
// fraction of 255 (which gives the byte back when multiplied by 255 and cut).
float NearestByte(double component) noexcept;

// The 8-bit sRGB value nearest a linear component, likewise.
float NearestSrgbByte(float linear) noexcept;

} // namespace scenefiles
