#include "SrgbTransfer.h"

#include <array>
#include <cmath>

namespace SrgbTransfer {

namespace {

constexpr int encodeSteps = 65535;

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

const std::array<float, encodeSteps + 1>& encodeTable()
{
    static const std::array<float, encodeSteps + 1> table = [] {
        std::array<float, encodeSteps + 1> t{};
        for (int i = 0; i <= encodeSteps; ++i)
            t[i] = encodeMagnitude(static_cast<float>(i) / encodeSteps);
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
    if (!(linear > 0))
        return 0;
    if (linear >= 1)
        return 1;
    return encodeTable()[static_cast<int>(linear * encodeSteps + 0.5f)];
}

} // namespace SrgbTransfer
