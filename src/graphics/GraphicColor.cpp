/*
 * Converts a colour between packed hex, QColor and JSON, keeping the components as doubles.
 */
#include "GraphicColor.h"

GraphicColor GraphicColor::fromHex(quint32 hex, double alpha)
{
    // For 0xEC4899 the red byte is 0xEC, 236, which gives about 0.925.
    return {double((hex >> 16) & 0xFF) / 255.0, double((hex >> 8) & 0xFF) / 255.0, double(hex & 0xFF) / 255.0, alpha};
}

GraphicColor GraphicColor::fromQColor(const QColor& color)
{
    // The empty braces take the member defaults, all 1.
    if (!color.isValid())
        return {};
    // Extended sRGB keeps float precision and values outside 0...1.
    const QColor srgb = color.toExtendedRgb();
    return {srgb.redF(), srgb.greenF(), srgb.blueF(), srgb.alphaF()};
}

QColor GraphicColor::toQColor() const
{
    // QColor holds floats here, so a round trip can change a component's last digits.
    return QColor::fromRgbF(float(red), float(green), float(blue), float(alpha));
}

GraphicColor GraphicColor::fromJson(const JsonReader& reader)
{
    return {reader.read<double>("red"), reader.read<double>("green"), reader.read<double>("blue"),
            reader.read<double>("alpha")};
}

Json GraphicColor::toJson() const
{
    JsonWriter writer;
    writer.put("red", red).put("green", green).put("blue", blue).put("alpha", alpha);
    return writer.take();
}
