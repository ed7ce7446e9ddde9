#pragma once

#include <bit>
#include <cstdint>
#include <functional>
#include <vector>

// A function of one value, sampled for fast per-pixel use: 256 samples per octave from 2^-20 to 1,
// read with linear interpolation, so power curves keep a relative error below about 1e-6 across
// the whole range. Inputs at or below 2^-20, at or above 1 or not a number use the function itself,
// so the sample read after an input's own is always inside the table.
class ToneTable {
public:
    explicit ToneTable(std::function<float(float)> function);

    float operator()(float x) const
    {
        if (x > minimum && x < 1.0f) {
            const std::uint32_t offset = std::bit_cast<std::uint32_t>(x) - minimumBits;
            const std::uint32_t index = offset >> fractionBits;
            const float fraction = static_cast<float>(offset & fractionMask) * (1.0f / (fractionMask + 1));
            return m_samples[index] * (1.0f - fraction) + m_samples[index + 1] * fraction;
        }
        return m_function(x);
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
};
