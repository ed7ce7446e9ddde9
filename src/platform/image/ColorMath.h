#pragma once

#include "platform/image/VectorMath.h"

#include <algorithm>
#include <cmath>

// Small per-pixel colour arithmetic shared by the filters and kernels.
struct Rgb {
    float r = 0;
    float g = 0;
    float b = 0;

    bool operator==(const Rgb&) const = default;

    friend Rgb operator+(Rgb p, Rgb q) { return {p.r + q.r, p.g + q.g, p.b + q.b}; }
    friend Rgb operator-(Rgb p, Rgb q) { return {p.r - q.r, p.g - q.g, p.b - q.b}; }
    friend Rgb operator*(Rgb p, Rgb q) { return {p.r * q.r, p.g * q.g, p.b * q.b}; }
    friend Rgb operator*(Rgb p, float s) { return {p.r * s, p.g * s, p.b * s}; }
    friend Rgb operator+(Rgb p, float s) { return {p.r + s, p.g + s, p.b + s}; }
    friend Rgb operator-(Rgb p, float s) { return {p.r - s, p.g - s, p.b - s}; }
};

// Colours of eight pixels with a colour for all of them.
VT_VECTOR_INLINE VectorMath::RgbLanes operator*(Rgb p, const VectorMath::Floats& s)
{
    return {p.r * s, p.g * s, p.b * s};
}

VT_VECTOR_INLINE VectorMath::RgbLanes operator*(const VectorMath::RgbLanes& p, Rgb q)
{
    return {p.r * q.r, p.g * q.g, p.b * q.b};
}

namespace ColorMath {

using VectorMath::Floats;
using VectorMath::RgbLanes;

// ITU-R BT.709 luma weights.
inline constexpr float lumaRed = 0.2126f;
inline constexpr float lumaGreen = 0.7152f;
inline constexpr float lumaBlue = 0.0722f;

inline float luma(Rgb c)
{
    return c.r * lumaRed + c.g * lumaGreen + c.b * lumaBlue;
}

inline float clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

inline Rgb clamp01(Rgb c)
{
    return {clamp01(c.r), clamp01(c.g), clamp01(c.b)};
}

inline Rgb max(Rgb c, float floor)
{
    return {std::max(c.r, floor), std::max(c.g, floor), std::max(c.b, floor)};
}

// The cubic Hermite step: 0 at or below e0, 1 at or above e1.
inline float smoothstep(float e0, float e1, float x)
{
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

inline Rgb mix(Rgb p, Rgb q, float t)
{
    return p + (q - p) * t;
}

// The same for eight pixels at once, with the same arithmetic.

VT_VECTOR_INLINE RgbLanes lanes(Rgb c)
{
    return {VectorMath::splat(c.r), VectorMath::splat(c.g), VectorMath::splat(c.b)};
}

VT_VECTOR_INLINE Floats luma(const RgbLanes& c)
{
    return c.r * lumaRed + c.g * lumaGreen + c.b * lumaBlue;
}

using VectorMath::clamp01;

VT_VECTOR_INLINE RgbLanes clamp01(const RgbLanes& c)
{
    return {clamp01(c.r), clamp01(c.g), clamp01(c.b)};
}

VT_VECTOR_INLINE RgbLanes max(const RgbLanes& c, float floor)
{
    return {VectorMath::max(c.r, floor), VectorMath::max(c.g, floor), VectorMath::max(c.b, floor)};
}

VT_VECTOR_INLINE Floats smoothstep(float e0, float e1, const Floats& x)
{
    const Floats t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

VT_VECTOR_INLINE RgbLanes mix(const RgbLanes& p, const RgbLanes& q, float t)
{
    return p + (q - p) * t;
}

} // namespace ColorMath
