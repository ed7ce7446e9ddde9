#include "platform/image/ToneTable.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

// Every float reads inside the samples: the edges of the sampled range, values outside it and
// values that are not numbers answer as the function itself (or within the table's accuracy).
TEST(ToneTable, EdgeInputsMatchTheFunction)
{
    const auto exact = [](float x) { return x > 0 ? static_cast<float>(std::pow(double(x), 1 / 2.4)) : x; };
    const ToneTable table(exact);
    constexpr float minimum = 1.0f / (1 << 20);
    constexpr float infinity = std::numeric_limits<float>::infinity();
    const float inputs[] = {
        1.0f,
        std::nextafter(1.0f, 0.0f),
        std::nextafter(1.0f, 2.0f),
        minimum,
        std::nextafter(minimum, 1.0f),
        std::nextafter(minimum, 0.0f),
        0.5f,
        0.0f,
        -0.0f,
        -1.0f,
        std::numeric_limits<float>::denorm_min(),
        std::nextafter(std::numeric_limits<float>::min(), 0.0f), // largest denormal
        std::numeric_limits<float>::min(),
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::lowest(),
        infinity,
        -infinity,
    };
    for (const float x : inputs) {
        SCOPED_TRACE(x);
        const float expected = exact(x);
        if (x > minimum && x < 1.0f)
            EXPECT_NEAR(table(x), expected, 1e-6f * expected);
        else
            EXPECT_EQ(table(x), expected);
    }
    EXPECT_TRUE(std::isnan(table(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_TRUE(std::isnan(table(-std::numeric_limits<float>::quiet_NaN())));
}

// Several values at a time read the same samples with the same arithmetic, and send the values
// outside the samples to the function lane by lane.
TEST(ToneTable, VectorsOfValuesEqualOneAtATime)
{
    const auto exact = [](float x) { return x > 0 ? static_cast<float>(std::pow(double(x), 1 / 2.4)) : x; };
    const ToneTable table(exact);
    std::vector<float> inputs = {0.0f, -0.0f, 1.0f, std::nextafter(1.0f, 2.0f), 1.0f / (1 << 20), -0.5f, 3.0f,
                                 std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::denorm_min()};
    for (int i = 0; i < 1000; ++i)
        inputs.push_back(std::pow(1.013f, static_cast<float>(-i)));
    while (inputs.size() % 8 != 0)
        inputs.push_back(0.3f);
    const auto check = [&]<int N>() {
        for (std::size_t start = 0; start < inputs.size(); start += N) {
            const VectorMath::Floats<N> result = table(VectorMath::Floats<N>::load(inputs.data() + start));
            for (int lane = 0; lane < N; ++lane) {
                const float x = inputs[start + lane], expected = table(x);
                SCOPED_TRACE(x);
                EXPECT_EQ(std::bit_cast<std::uint32_t>(result.v[lane]), std::bit_cast<std::uint32_t>(expected));
            }
        }
    };
    check.operator()<VectorMath::Baseline::width>();
    check.operator()<VectorMath::Wide::width>();
}
