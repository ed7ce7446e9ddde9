#pragma once

#include "platform/image/VectorMath.h"

#include <bit>
#include <cstdint>
#include <functional>
#include <vector>

// A function of one value, sampled for fast per-pixel use: 256 samples per octave from 2^-20 to 1,
// read with linear interpolation, so power curves keep a relative error below about 1e-6 across
// the whole range. 0 and 1 give the function's own values; other inputs at or below 2^-20, above
// 1 or not a number use the function itself, so the sample read after an input's own is always
// inside the table.
class ToneTable {
public:
    explicit ToneTable(std::function<float(float)> function);

    float operator()(float x) const
    {
        if (x > minimum && x <= 1.0f) {
            const std::uint32_t offset = std::bit_cast<std::uint32_t>(x) - minimumBits;
            const std::uint32_t index = offset >> fractionBits;
            const float fraction = static_cast<float>(offset & fractionMask) * (1.0f / (fractionMask + 1));
            return m_samples[index] * (1.0f - fraction) + m_samples[index + 1] * fraction;
        }
        if (std::bit_cast<std::uint32_t>(x) == 0)
            return m_atZero;
        return m_function(x);
    }

    // The same for N values, with the same arithmetic.
    template <int N>
    VT_VECTOR_INLINE VectorMath::Floats<N> operator()(const VectorMath::Floats<N>& x) const
    {
        using namespace VectorMath;
        const Mask<N> inTable = (x > minimum) & (x <= 1.0f);
        const Ints<N> offset = bits(select(inTable, x, minimum)) - static_cast<std::int32_t>(minimumBits);
        const Ints<N> index = offset >> fractionBits;
        const Floats<N> fraction = toFloats(offset & static_cast<std::int32_t>(fractionMask)) * (1.0f / (fractionMask + 1));
        const float* samples = m_samples.data();
        Floats<N> result = gather(samples, index) * (1.0f - fraction) + gather(samples + 1, index) * fraction;
        const Mask<N> zero = bits(x) == 0;
        result = select(zero, m_atZero, result);
        const Mask<N> outside = !(inTable | zero);
        if (any(outside)) {
            for (int i = 0; i < N; ++i) {
                if (outside.v[i])
                    result.v[i] = m_function(x.v[i]);
            }
        }
        return result;
    }

private:
    static constexpr int octaves = 20;
    static constexpr int samplesPerOctaveBits = 8;
    static constexpr int fractionBits = 23 - samplesPerOctaveBits;
    static constexpr std::uint32_t fractionMask = (1u << fractionBits) - 1;
    static constexpr float minimum = 1.0f / (1 << octaves);
    static constexpr std::uint32_t minimumBits = std::bit_cast<std::uint32_t>(minimum);

    std::function<float(float)> m_function;
    std::vector<float> m_samples;
    float m_atZero = 0;
};
