#include "ToneTable.h"

#include <utility>

ToneTable::ToneTable(std::function<float(float)> function) : m_function(std::move(function))
{
    // One sample per step of the top mantissa bits, from 2^-20 up to and including 1, and the
    // value at 1 once more: an input of 1 reads it with a weight of 0.
    const std::size_t count = (static_cast<std::size_t>(octaves) << samplesPerOctaveBits) + 1;
    m_samples.resize(count + 1);
    for (std::size_t i = 0; i < count; ++i)
        m_samples[i] = m_function(std::bit_cast<float>(minimumBits + (static_cast<std::uint32_t>(i) << fractionBits)));
    m_samples[count] = m_samples[count - 1];
    m_atZero = m_function(0.0f);
}
