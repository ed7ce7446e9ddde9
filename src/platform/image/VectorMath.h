#pragma once

#include <cstdint>
#include <cstring>


// Eight floats (or 32-bit integers) worked on as one value. The same source compiles to pairs of
// SSE2 instructions in baseline code and to single AVX2 instructions inside functions built for
// AVX2, with the same arithmetic (no fused multiply-add), so both give bit-identical results.
// Everything here is forced inline so that it takes the instruction set of the function it is
// used in; the types wrap the vectors in structs so that passing them never depends on that.
namespace VectorMath {

inline constexpr int width = 8;

using FloatBits = float __attribute__((vector_size(32)));
using IntBits = std::int32_t __attribute__((vector_size(32)));

// Which instructions a kernel is built with, for the few kernels that differ between the two.
struct Baseline {};
struct Wide {};

// Lane masks: every bit set where true.
struct Mask {
    IntBits v;
};

struct Ints {
    IntBits v;
};

struct Floats {
    FloatBits v;
};

#define VT_VECTOR_INLINE [[gnu::always_inline]] inline

VT_VECTOR_INLINE Floats splat(float x)
{
    return {FloatBits{} + x};
}

VT_VECTOR_INLINE Ints splat(std::int32_t x)
{
    return {IntBits{} + x};
}

// Unaligned loads and stores of eight values.
VT_VECTOR_INLINE Floats load(const float* p)
{
    Floats f;
    std::memcpy(&f.v, p, sizeof f.v);
    return f;
}

VT_VECTOR_INLINE void store(float* p, const Floats& f)
{
    std::memcpy(p, &f.v, sizeof f.v);
}

VT_VECTOR_INLINE Floats operator+(const Floats& a, const Floats& b) { return {a.v + b.v}; }
VT_VECTOR_INLINE Floats operator-(const Floats& a, const Floats& b) { return {a.v - b.v}; }
VT_VECTOR_INLINE Floats operator*(const Floats& a, const Floats& b) { return {a.v * b.v}; }
VT_VECTOR_INLINE Floats operator/(const Floats& a, const Floats& b) { return {a.v / b.v}; }
VT_VECTOR_INLINE Floats operator-(const Floats& a) { return {-a.v}; }
VT_VECTOR_INLINE Floats operator+(const Floats& a, float b) { return {a.v + b}; }
VT_VECTOR_INLINE Floats operator-(const Floats& a, float b) { return {a.v - b}; }
VT_VECTOR_INLINE Floats operator*(const Floats& a, float b) { return {a.v * b}; }
VT_VECTOR_INLINE Floats operator/(const Floats& a, float b) { return {a.v / b}; }
VT_VECTOR_INLINE Floats operator+(float a, const Floats& b) { return {a + b.v}; }
VT_VECTOR_INLINE Floats operator-(float a, const Floats& b) { return {a - b.v}; }
VT_VECTOR_INLINE Floats operator*(float a, const Floats& b) { return {a * b.v}; }
VT_VECTOR_INLINE Floats operator/(float a, const Floats& b) { return {a / b.v}; }

VT_VECTOR_INLINE Mask operator<(const Floats& a, const Floats& b) { return {a.v < b.v}; }
VT_VECTOR_INLINE Mask operator<=(const Floats& a, const Floats& b) { return {a.v <= b.v}; }
VT_VECTOR_INLINE Mask operator>(const Floats& a, const Floats& b) { return {a.v > b.v}; }
VT_VECTOR_INLINE Mask operator>=(const Floats& a, const Floats& b) { return {a.v >= b.v}; }
VT_VECTOR_INLINE Mask operator<(const Floats& a, float b) { return {a.v < b}; }
VT_VECTOR_INLINE Mask operator<=(const Floats& a, float b) { return {a.v <= b}; }
VT_VECTOR_INLINE Mask operator>(const Floats& a, float b) { return {a.v > b}; }
VT_VECTOR_INLINE Mask operator>=(const Floats& a, float b) { return {a.v >= b}; }

VT_VECTOR_INLINE Mask operator&(const Mask& a, const Mask& b) { return {a.v & b.v}; }
VT_VECTOR_INLINE Mask operator|(const Mask& a, const Mask& b) { return {a.v | b.v}; }
VT_VECTOR_INLINE Mask operator!(const Mask& a) { return {~a.v}; }

VT_VECTOR_INLINE Ints operator+(const Ints& a, const Ints& b) { return {a.v + b.v}; }
VT_VECTOR_INLINE Ints operator-(const Ints& a, const Ints& b) { return {a.v - b.v}; }
VT_VECTOR_INLINE Ints operator*(const Ints& a, const Ints& b) { return {a.v * b.v}; }
VT_VECTOR_INLINE Ints operator+(const Ints& a, std::int32_t b) { return {a.v + b}; }
VT_VECTOR_INLINE Ints operator-(const Ints& a, std::int32_t b) { return {a.v - b}; }
VT_VECTOR_INLINE Ints operator*(const Ints& a, std::int32_t b) { return {a.v * b}; }
VT_VECTOR_INLINE Ints operator&(const Ints& a, std::int32_t b) { return {a.v & b}; }
VT_VECTOR_INLINE Ints operator>>(const Ints& a, int bits) { return {a.v >> bits}; }
VT_VECTOR_INLINE Mask operator<(const Ints& a, std::int32_t b) { return {a.v < b}; }
VT_VECTOR_INLINE Mask operator==(const Ints& a, std::int32_t b) { return {a.v == b}; }

// mask ? a : b, lane by lane, as bit operations (which baseline x86-64 has for every width).
VT_VECTOR_INLINE Ints select(const Mask& mask, const Ints& a, const Ints& b)
{
    return {(mask.v & a.v) | (~mask.v & b.v)};
}

VT_VECTOR_INLINE Floats select(const Mask& mask, const Floats& a, const Floats& b)
{
    return {reinterpret_cast<FloatBits>(select(mask, Ints{reinterpret_cast<IntBits>(a.v)}, Ints{reinterpret_cast<IntBits>(b.v)}).v)};
}

// std::min and std::max, lane by lane, with their answers for NaN.
VT_VECTOR_INLINE Floats min(const Floats& a, const Floats& b) { return select(b < a, b, a); }
VT_VECTOR_INLINE Floats max(const Floats& a, const Floats& b) { return select(a < b, b, a); }
VT_VECTOR_INLINE Floats min(const Floats& a, float b) { return min(a, splat(b)); }
VT_VECTOR_INLINE Floats max(const Floats& a, float b) { return max(a, splat(b)); }
VT_VECTOR_INLINE Ints min(const Ints& a, std::int32_t b) { return select(a < b, a, splat(b)); }

// std::clamp(v, 0, 1).
VT_VECTOR_INLINE Floats clamp01(const Floats& v)
{
    return select(v < 0.0f, splat(0.0f), select(splat(1.0f) < v, splat(1.0f), v));
}

VT_VECTOR_INLINE Floats sqrt(const Floats& x)
{
    Floats r;
    for (int i = 0; i < width; ++i)
        r.v[i] = __builtin_sqrtf(x.v[i]);
    return r;
}

// Truncation towards zero, for values inside the integer range.
VT_VECTOR_INLINE Ints truncated(const Floats& x)
{
    return {__builtin_convertvector(x.v, IntBits)};
}

VT_VECTOR_INLINE Floats toFloats(const Ints& x)
{
    return {__builtin_convertvector(x.v, FloatBits)};
}

VT_VECTOR_INLINE Ints bits(const Floats& x)
{
    return {reinterpret_cast<IntBits>(x.v)};
}

VT_VECTOR_INLINE bool any(const Mask& mask)
{
    std::int32_t folded = 0;
    for (int i = 0; i < width; ++i)
        folded |= mask.v[i];
    return folded != 0;
}

// table[index] for every lane; each index must lie inside the table. Lane by lane: on the
// processors measured, single loads beat the AVX2 gather instruction.
VT_VECTOR_INLINE Floats gather(const float* table, const Ints& index)
{
    Floats out;
    for (int i = 0; i < width; ++i)
        out.v[i] = table[index.v[i]];
    return out;
}

// Colour of eight pixels, channel by channel, with the arithmetic of Rgb.
struct RgbLanes {
    Floats r, g, b;
};

VT_VECTOR_INLINE RgbLanes operator+(const RgbLanes& p, const RgbLanes& q) { return {p.r + q.r, p.g + q.g, p.b + q.b}; }
VT_VECTOR_INLINE RgbLanes operator-(const RgbLanes& p, const RgbLanes& q) { return {p.r - q.r, p.g - q.g, p.b - q.b}; }
VT_VECTOR_INLINE RgbLanes operator*(const RgbLanes& p, const RgbLanes& q) { return {p.r * q.r, p.g * q.g, p.b * q.b}; }
VT_VECTOR_INLINE RgbLanes operator*(const RgbLanes& p, const Floats& s) { return {p.r * s, p.g * s, p.b * s}; }
VT_VECTOR_INLINE RgbLanes operator+(const RgbLanes& p, const Floats& s) { return {p.r + s, p.g + s, p.b + s}; }
VT_VECTOR_INLINE RgbLanes operator-(const RgbLanes& p, const Floats& s) { return {p.r - s, p.g - s, p.b - s}; }
VT_VECTOR_INLINE RgbLanes operator*(const RgbLanes& p, float s) { return {p.r * s, p.g * s, p.b * s}; }
VT_VECTOR_INLINE RgbLanes operator+(const RgbLanes& p, float s) { return {p.r + s, p.g + s, p.b + s}; }
VT_VECTOR_INLINE RgbLanes operator-(const RgbLanes& p, float s) { return {p.r - s, p.g - s, p.b - s}; }

// Premultiplied colour and alpha of eight pixels.
struct RgbaLanes {
    Floats r, g, b, a;
};

} // namespace VectorMath
