/*
 * Checks the settings of a 3D title and converts them to and from JSON. Reading fills in defaults
 * for missing keys and then validates the whole, so fromJson returns only settings that pass.
 * Writing does not validate: settings out of range can be written, but reading them back throws.
 */
#include "Creator3DTextConfiguration.h"

#include "model/Creator3DTextError.h"

#include <cmath>

namespace {

bool within(double value, double low, double high)
{
    // Both limits count as inside; NaN and the infinities are outside.
    return std::isfinite(value) && value >= low && value <= high;
}

} // namespace

void Creator3DTextConfiguration::validated() const
{
    // All fields are tested together, so the error does not tell which one failed. Nothing is
    // corrected: a depth of 0.9 throws instead of becoming 0.8.
    const bool valid = within(depth, 0, 0.8) && within(bevel, 0, 0.08) && within(yaw, -85, 85) && within(pitch, -85, 85)
        && within(roll, -180, 180) && within(lightAzimuth, -180, 180) && within(lightElevation, -80, 80)
        && within(lightIntensity, 0, 3) && within(ambientIntensity, 0, 2) && isHexColor(frontColor)
        && isHexColor(sideColor);
    if (!valid)
        throw Creator3DTextError(QStringLiteral("Check the 3D title depth, rotation, colors and lighting."));
}

QString Creator3DTextConfiguration::title(Material material)
{
    QString text = rawValue(material);
    // An empty string has no first character to change.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

bool Creator3DTextConfiguration::isHexColor(const QString& text)
{
    // The length leaves no room for a leading sign: "FFFFFF" passes, "#FFFFFF" has seven
    // characters and fails.
    if (text.size() != 6)
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Compares ASCII ranges because QChar's digit test also accepts digits of other scripts.
        const bool hex = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F') || (u >= u'a' && u <= u'f');
        if (!hex)
            return false;
    }
    return true;
}

Creator3DTextConfiguration Creator3DTextConfiguration::fromJson(const JsonReader& reader)
{
    // Taking the fallbacks from a default-constructed value keeps them equal to the member
    // initializers.
    const Creator3DTextConfiguration defaults;
    Creator3DTextConfiguration c;
    c.depth = reader.read<double>("depth", defaults.depth);
    c.bevel = reader.read<double>("bevel", defaults.bevel);
    c.yaw = reader.read<double>("yaw", defaults.yaw);
    c.pitch = reader.read<double>("pitch", defaults.pitch);
    c.roll = reader.read<double>("roll", defaults.roll);
    c.frontColor = reader.read<QString>("frontColor", defaults.frontColor);
    c.sideColor = reader.read<QString>("sideColor", defaults.sideColor);
    c.material = reader.read<Material>("material", defaults.material);
    c.lightAzimuth = reader.read<double>("lightAzimuth", defaults.lightAzimuth);
    c.lightElevation = reader.read<double>("lightElevation", defaults.lightElevation);
    c.lightIntensity = reader.read<double>("lightIntensity", defaults.lightIntensity);
    c.ambientIntensity = reader.read<double>("ambientIntensity", defaults.ambientIntensity);
    // Runs after the last read, since it needs every field in place.
    c.validated();
    return c;
}

Json Creator3DTextConfiguration::toJson() const
{
    // The keys must match those in fromJson; a key spelled differently would silently read back as
    // its default.
    JsonWriter writer;
    writer.put("depth", depth)
        .put("bevel", bevel)
        .put("yaw", yaw)
        .put("pitch", pitch)
        .put("roll", roll)
        .put("frontColor", frontColor)
        .put("sideColor", sideColor)
        .put("material", material)
        .put("lightAzimuth", lightAzimuth)
        .put("lightElevation", lightElevation)
        .put("lightIntensity", lightIntensity)
        .put("ambientIntensity", ambientIntensity);
    return writer.take();
}
