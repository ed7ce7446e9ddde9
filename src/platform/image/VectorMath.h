#pragma once

#include <cstdint>
#include <cstring>

// N floats (or 32-bit integers) worked on as one value: four in baseline x86-64 code (SSE2), eight
// in code built for AVX2. Both widths do the same arithmetic lane by lane (no fused multiply-add),
// so a kernel written once over Floats<N> gives bit-identical results in either build. Everything
// here is forced inline so that it takes the instruction set of the function it is used in; the
// vectors sit in structs so that passing them never depends on that.
namespace VectorMath {

// The instruction sets a kernel is built for, and the vector width of each.
struct Baseline {
    static constexpr int width = 4;
};
struct Wide {
    static constexpr int width = 8;
};

// The widest vector: runs of pixels are padded to a multiple of it.
inline constexpr int maximumWidth = Wide::width;

#define VT_VECTOR_INLINE [[gnu::always_inline]] inline
// The same for a lambda, written after its parameter list. A lambda's call operator is a function
// of its own, built for baseline x86-64 whatever the function around it is built for; left out of
// line in AVX2 code (clang does, despite flatten), it would take and return eight-wide vectors in
// other registers than its caller uses.
#define VT_VECTOR_LAMBDA __attribute__((always_inline))

// Lane masks: every bit set where true.
template <int N>
struct Mask {
    typedef std::int32_t Bits __attribute__((vector_size(4 * N)));
    Bits v;
};

template <int N>
struct Ints {
    typedef std::int32_t Bits __attribute__((vector_size(4 * N)));
    Bits v;

    VT_VECTOR_INLINE static Ints splat(std::int32_t x) { return {Bits{} + x}; }
};

template <int N>
struct Floats {
    typedef float Bits __attribute__((vector_size(4 * N)));
    Bits v;

    VT_VECTOR_INLINE static Floats splat(float x) { return {Bits{} + x}; }
    // Unaligned loads and stores of N values.
    VT_VECTOR_INLINE static Floats load(const float* p)
    {
        Floats f;
        std::memcpy(&f.v, p, sizeof f.v);
        return f;
    }
    VT_VECTOR_INLINE void store(float* p) const { std::memcpy(p, &v, sizeof v); }
};

// 0, 1, 2, … N − 1.
template <int N>
VT_VECTOR_INLINE Floats<N> ramp()
{
    Floats<N> f;
    for (int i = 0; i < N; ++i)
        f.v[i] = static_cast<float>(i);
    return f;
}

template <int N> VT_VECTOR_INLINE Floats<N> operator+(const Floats<N>& a, const Floats<N>& b) { return {a.v + b.v}; }
template <int N> VT_VECTOR_INLINE Floats<N> operator-(const Floats<N>& a, const Floats<N>& b) { return {a.v - b.v}; }
template <int N> VT_VECTOR_INLINE Floats<N> operator*(const Floats<N>& a, const Floats<N>& b) { return {a.v * b.v}; }
template <int N> VT_VECTOR_INLINE Floats<N> operator/(const Floats<N>& a, const Floats<N>& b) { return {a.v / b.v}; }
template <int N> VT_VECTOR_INLINE Floats<N> operator-(const Floats<N>& a) { return {-a.v}; }
template <int N> VT_VECTOR_INLINE Floats<N> operator+(const Floats<N>& a, float b) { return {a.v + b}; }
template <int N> VT_VECTOR_INLINE Floats<N> operator-(const Floats<N>& a, float b) { return {a.v - b}; }
template <int N> VT_VECTOR_INLINE Floats<N> operator*(const Floats<N>& a, float b) { return {a.v * b}; }
template <int N> VT_VECTOR_INLINE Floats<N> operator/(const Floats<N>& a, float b) { return {a.v / b}; }
template <int N> VT_VECTOR_INLINE Floats<N> operator+(float a, const Floats<N>& b) { return {a + b.v}; }
template <int N> VT_VECTOR_INLINE Floats<N> operator-(float a, const Floats<N>& b) { return {a - b.v}; }
template <int N> VT_VECTOR_INLINE Floats<N> operator*(float a, const Floats<N>& b) { return {a * b.v}; }
template <int N> VT_VECTOR_INLINE Floats<N> operator/(float a, const Floats<N>& b) { return {a / b.v}; }

template <int N> VT_VECTOR_INLINE Mask<N> operator<(const Floats<N>& a, const Floats<N>& b) { return {a.v < b.v}; }
template <int N> VT_VECTOR_INLINE Mask<N> operator<=(const Floats<N>& a, const Floats<N>& b) { return {a.v <= b.v}; }
template <int N> VT_VECTOR_INLINE Mask<N> operator>(const Floats<N>& a, const Floats<N>& b) { return {a.v > b.v}; }
template <int N> VT_VECTOR_INLINE Mask<N> operator>=(const Floats<N>& a, const Floats<N>& b) { return {a.v >= b.v}; }
template <int N> VT_VECTOR_INLINE Mask<N> operator<(const Floats<N>& a, float b) { return {a.v < b}; }
template <int N> VT_VECTOR_INLINE Mask<N> operator<=(const Floats<N>& a, float b) { return {a.v <= b}; }
template <int N> VT_VECTOR_INLINE Mask<N> operator>(const Floats<N>& a, float b) { return {a.v > b}; }
template <int N> VT_VECTOR_INLINE Mask<N> operator>=(const Floats<N>& a, float b) { return {a.v >= b}; }

template <int N> VT_VECTOR_INLINE Mask<N> operator&(const Mask<N>& a, const Mask<N>& b) { return {a.v & b.v}; }
template <int N> VT_VECTOR_INLINE Mask<N> operator|(const Mask<N>& a, const Mask<N>& b) { return {a.v | b.v}; }
template <int N> VT_VECTOR_INLINE Mask<N> operator!(const Mask<N>& a) { return {~a.v}; }

template <int N> VT_VECTOR_INLINE Ints<N> operator+(const Ints<N>& a, const Ints<N>& b) { return {a.v + b.v}; }
template <int N> VT_VECTOR_INLINE Ints<N> operator*(const Ints<N>& a, std::int32_t b) { return {a.v * b}; }
template <int N> VT_VECTOR_INLINE Ints<N> operator-(const Ints<N>& a, std::int32_t b) { return {a.v - b}; }
template <int N> VT_VECTOR_INLINE Ints<N> operator&(const Ints<N>& a, std::int32_t b) { return {a.v & b}; }
template <int N> VT_VECTOR_INLINE Ints<N> operator>>(const Ints<N>& a, int bits) { return {a.v >> bits}; }
template <int N> VT_VECTOR_INLINE Mask<N> operator<(const Ints<N>& a, std::int32_t b) { return {a.v < b}; }
template <int N> VT_VECTOR_INLINE Mask<N> operator==(const Ints<N>& a, std::int32_t b) { return {a.v == b}; }

// mask ? a : b, lane by lane.
template <int N>
VT_VECTOR_INLINE Ints<N> select(const Mask<N>& mask, const Ints<N>& a, const Ints<N>& b)
{
    return {mask.v ? a.v : b.v};
}

template <int N>
VT_VECTOR_INLINE Floats<N> select(const Mask<N>& mask, const Floats<N>& a, const Floats<N>& b)
{
    return {mask.v ? a.v : b.v};
}

template <int N>
VT_VECTOR_INLINE Floats<N> select(const Mask<N>& mask, const Floats<N>& a, float b)
{
    return select(mask, a, Floats<N>::splat(b));
}

template <int N>
VT_VECTOR_INLINE Floats<N> select(const Mask<N>& mask, float a, const Floats<N>& b)
{
    return select(mask, Floats<N>::splat(a), b);
}

// std::min and std::max, lane by lane, with their answers for NaN.
template <int N> VT_VECTOR_INLINE Floats<N> min(const Floats<N>& a, const Floats<N>& b) { return select(b < a, b, a); }
template <int N> VT_VECTOR_INLINE Floats<N> max(const Floats<N>& a, const Floats<N>& b) { return select(a < b, b, a); }
template <int N> VT_VECTOR_INLINE Floats<N> min(const Floats<N>& a, float b) { return min(a, Floats<N>::splat(b)); }
template <int N> VT_VECTOR_INLINE Floats<N> max(const Floats<N>& a, float b) { return max(a, Floats<N>::splat(b)); }
template <int N> VT_VECTOR_INLINE Floats<N> max(float a, const Floats<N>& b) { return max(Floats<N>::splat(a), b); }

template <int N>
VT_VECTOR_INLINE Ints<N> min(const Ints<N>& a, std::int32_t b)
{
    return select(a < b, a, Ints<N>::splat(b));
}

// std::clamp(v, 0, 1).
template <int N>
VT_VECTOR_INLINE Floats<N> clamp01(const Floats<N>& v)
{
    return select(v < 0.0f, 0.0f, select(Floats<N>::splat(1.0f) < v, 1.0f, v));
}

template <int N>
VT_VECTOR_INLINE Floats<N> sqrt(const Floats<N>& x)
{
    Floats<N> r;
    for (int i = 0; i < N; ++i)
        r.v[i] = __builtin_sqrtf(x.v[i]);
    return r;
}

// Truncation towards zero, for values inside the integer range.
template <int N>
VT_VECTOR_INLINE Ints<N> truncated(const Floats<N>& x)
{
    return {__builtin_convertvector(x.v, typename Ints<N>::Bits)};
}

template <int N>
VT_VECTOR_INLINE Floats<N> toFloats(const Ints<N>& x)
{
    return {__builtin_convertvector(x.v, typename Floats<N>::Bits)};
}

template <int N>
VT_VECTOR_INLINE Ints<N> bits(const Floats<N>& x)
{
    return {reinterpret_cast<typename Ints<N>::Bits>(x.v)};
}

template <int N>
VT_VECTOR_INLINE bool any(const Mask<N>& mask)
{
    std::int32_t folded = 0;
    for (int i = 0; i < N; ++i)
        folded |= mask.v[i];
    return folded != 0;
}

// table[index] for every lane; each index must lie inside the table. Lane by lane: on the
// processors measured, single loads beat the AVX2 gather instruction.
template <int N>
VT_VECTOR_INLINE Floats<N> gather(const float* table, const Ints<N>& index)
{
    Floats<N> out;
    for (int i = 0; i < N; ++i)
        out.v[i] = table[index.v[i]];
    return out;
}

// Colour of N pixels, channel by channel, with the arithmetic of Rgb.
template <int N>
struct RgbLanes {
    Floats<N> r, g, b;
};
// Guides for RgbLanes{r, g, b}: clang 14 deduces no aggregate's arguments on its own.
template <int N> RgbLanes(Floats<N>, Floats<N>, Floats<N>) -> RgbLanes<N>;

template <int N> VT_VECTOR_INLINE RgbLanes<N> operator+(const RgbLanes<N>& p, const RgbLanes<N>& q) { return {p.r + q.r, p.g + q.g, p.b + q.b}; }
template <int N> VT_VECTOR_INLINE RgbLanes<N> operator-(const RgbLanes<N>& p, const RgbLanes<N>& q) { return {p.r - q.r, p.g - q.g, p.b - q.b}; }
template <int N> VT_VECTOR_INLINE RgbLanes<N> operator*(const RgbLanes<N>& p, const RgbLanes<N>& q) { return {p.r * q.r, p.g * q.g, p.b * q.b}; }
template <int N> VT_VECTOR_INLINE RgbLanes<N> operator*(const RgbLanes<N>& p, const Floats<N>& s) { return {p.r * s, p.g * s, p.b * s}; }
template <int N> VT_VECTOR_INLINE RgbLanes<N> operator+(const RgbLanes<N>& p, const Floats<N>& s) { return {p.r + s, p.g + s, p.b + s}; }
template <int N> VT_VECTOR_INLINE RgbLanes<N> operator-(const RgbLanes<N>& p, const Floats<N>& s) { return {p.r - s, p.g - s, p.b - s}; }
template <int N> VT_VECTOR_INLINE RgbLanes<N> operator*(const RgbLanes<N>& p, float s) { return {p.r * s, p.g * s, p.b * s}; }
template <int N> VT_VECTOR_INLINE RgbLanes<N> operator+(const RgbLanes<N>& p, float s) { return {p.r + s, p.g + s, p.b + s}; }
template <int N> VT_VECTOR_INLINE RgbLanes<N> operator-(const RgbLanes<N>& p, float s) { return {p.r - s, p.g - s, p.b - s}; }

// Premultiplied colour and alpha of N pixels.
template <int N>
struct RgbaLanes {
    Floats<N> r, g, b, a;
};
template <int N> RgbaLanes(Floats<N>, Floats<N>, Floats<N>, Floats<N>) -> RgbaLanes<N>;

} // namespace VectorMath
