/*
 * Does colour arithmetic for the image code in two forms: on one Rgb, and on N pixels at once held
 * as lanes. The lane versions of luma, smoothstep and mix repeat the scalar expressions term by
 * term, so a change to one form belongs in the other as well. Results are left unclamped unless a
 * clamp is part of the function.
 */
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

// Colours of N pixels with one colour for all of them.
template <int N>
VT_VECTOR_INLINE VectorMath::RgbLanes<N> operator*(Rgb p, const VectorMath::Floats<N>& s)
{
    return {p.r * s, p.g * s, p.b * s};
}

template <int N>
VT_VECTOR_INLINE VectorMath::RgbLanes<N> operator*(const VectorMath::RgbLanes<N>& p, Rgb q)
{
    return {p.r * q.r, p.g * q.g, p.b * q.b};
}

namespace ColorMath {

// ITU-R BT.709 luma weights.
inline constexpr float lumaRed = 0.2126f;
inline constexpr float lumaGreen = 0.7152f;
inline constexpr float lumaBlue = 0.0722f;

inline float luma(Rgb c)
{
    // The weights add up to 1, so a grey keeps its value: (0.5, 0.5, 0.5) gives 0.5.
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
    // The edges must differ, as their distance is the divisor. With edges 0.2 and 0.6, x = 0.3
    // gives t = 0.25 and a result of 0.0625 × 2.5 = 0.15625.
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

inline Rgb mix(Rgb p, Rgb q, float t)
{
    // t is not clamped, so values outside 0 to 1 extrapolate beyond p or q.
    return p + (q - p) * t;
}

// The same for N pixels at once, with the same arithmetic.
using VectorMath::clamp01;

template <int N>
VT_VECTOR_INLINE VectorMath::Floats<N> luma(const VectorMath::RgbLanes<N>& c)
{
    return c.r * lumaRed + c.g * lumaGreen + c.b * lumaBlue;
}

template <int N>
VT_VECTOR_INLINE VectorMath::RgbLanes<N> clamp01(const VectorMath::RgbLanes<N>& c)
{
    // The channel calls reach the VectorMath overload through the using-declaration above.
    return {clamp01(c.r), clamp01(c.g), clamp01(c.b)};
}

template <int N>
VT_VECTOR_INLINE VectorMath::RgbLanes<N> max(const VectorMath::RgbLanes<N>& c, float floor)
{
    return {VectorMath::max(c.r, floor), VectorMath::max(c.g, floor), VectorMath::max(c.b, floor)};
}

template <int N>
VT_VECTOR_INLINE VectorMath::Floats<N> smoothstep(float e0, float e1, const VectorMath::Floats<N>& x)
{
    const VectorMath::Floats<N> t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

template <int N>
VT_VECTOR_INLINE VectorMath::RgbLanes<N> mix(const VectorMath::RgbLanes<N>& p, const VectorMath::RgbLanes<N>& q, float t)
{
    return p + (q - p) * t;
}

} // namespace ColorMath
