#include "ToneTable.h"

#include <utility>

ToneTable::ToneTable(std::function<float(float)> function) : m_function(std::move(function))
{
    // One sample per step of the top mantissa bits, from 2^-20 up to and including 1.
    const std::size_t count = (static_cast<std::size_t>(octaves) << samplesPerOctaveBits) + 1;
    m_samples.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        m_samples[i] = m_function(std::bit_cast<float>(minimumBits + (static_cast<std::uint32_t>(i) << fractionBits)));
}
