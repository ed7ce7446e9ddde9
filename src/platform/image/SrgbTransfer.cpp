/*
 * Converts between linear light and sRGB-encoded values by table lookup, building each table on
 * first use and keeping it from then on. The signed float functions read a ToneTable and mirror
 * negative input at zero, while the byte and clamped forms index plain arrays by code or by
 * linearStep. The 8-bit encode table is computed from the float one, so the two agree at every
 * step.
 */
#include "SrgbTransfer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace SrgbTransfer {

namespace {

float encodeMagnitude(float v)
{
    return v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
}

float decodeMagnitude(float v)
{
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

const std::array<float, 256>& byteTable()
{
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[i] = static_cast<float>(decodeMagnitude(static_cast<float>(i) / 255.0f));
        return t;
    }();
    return table;
}

const std::array<float, linearSteps + 1>& encodeTable()
{
    static const std::array<float, linearSteps + 1> table = [] {
        std::array<float, linearSteps + 1> t{};
        for (int i = 0; i <= linearSteps; ++i)
            t[i] = encodeMagnitude(static_cast<float>(i) / linearSteps);
        // The clamped ends are exact.
        t[0] = 0;
        t[linearSteps] = 1;
        return t;
    }();
    return table;
}

const std::array<std::uint8_t, linearSteps + 1>& encodeByteTable()
{
    static const std::array<std::uint8_t, linearSteps + 1> table = [] {
        std::array<std::uint8_t, linearSteps + 1> t{};
        // The first call also builds encodeTable. Adding 0.5 before truncating rounds to nearest:
        // an encoded 0.5 becomes 127.5 + 0.5 = 128.
        for (int i = 0; i <= linearSteps; ++i)
            t[i] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(encodeTable()[i] * 255 + 0.5f), 0, 255));
        return t;
    }();
    return table;
}

} // namespace

const ToneTable& decodeCurve()
{
    static const ToneTable table(decodeMagnitude);
    return table;
}

const ToneTable& encodeCurve()
{
    static const ToneTable table(encodeMagnitude);
    return table;
}

float toLinear(float encoded)
{
    // Without the mirroring, negative input would fall on the straight segment: -0.5 has to give
    // about -0.214, not -0.5 / 12.92 = -0.039.
    return encoded < 0 ? -decodeCurve()(-encoded) : decodeCurve()(encoded);
}

float toEncoded(float linear)
{
    return linear < 0 ? -encodeCurve()(-linear) : encodeCurve()(linear);
}

float linearFromByte(std::uint8_t code)
{
    return byteTable()[code];
}

float encodedFromLinearClamped(float linear)
{
    return encodeTable()[linearStep(linear)];
}

const float* encodedByStep()
{
    return encodeTable().data();
}

const std::uint8_t* encodedBytesByStep()
{
    return encodeByteTable().data();
}

} // namespace SrgbTransfer
