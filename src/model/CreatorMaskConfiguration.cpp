/*
 * Supplies the default outline of a mask, checks a mask's numbers and converts it to and from
 * JSON. fromJson starts from a default mask, overlays the stored keys and ends with validated, so
 * a mask it returns has passed the check.
 */
#include "CreatorMaskConfiguration.h"

#include "model/VideoEffectError.h"

#include <algorithm>
#include <cmath>

QList<CreatorMaskPoint> CreatorMaskConfiguration::rectangle()
{
    // Clockwise on screen from the top left corner: a box 0.6 wide and 0.7 high, centred in the
    // image.
    return {{0.2, 0.15}, {0.8, 0.15}, {0.8, 0.85}, {0.2, 0.85}};
}

void CreatorMaskConfiguration::validated() const
{
    const bool featherValid = std::isfinite(feather) && feather >= 0 && feather <= 0.08;
    const bool pointsValid = points.size() <= maximumPoints
        && std::all_of(points.cbegin(), points.cend(), [](const CreatorMaskPoint& point) { return point.valid(); });
    // A person mask may have no points at all, but any it carries must still pass the two tests
    // above.
    const bool enoughPoints = mode != Mode::polygon || points.size() >= 3;
    if (!featherValid || !pointsValid || !enoughPoints)
        throw VideoEffectError(
            QStringLiteral("Use 3\u201364 mask points inside the source image and a feather from 0 to 8%."));
}

CreatorMaskConfiguration CreatorMaskConfiguration::fromJson(const JsonReader& reader)
{
    CreatorMaskConfiguration mask(reader.read<Mode>("mode", Mode::polygon));
    mask.enabled = reader.read<bool>("enabled", true);
    mask.inverted = reader.read<bool>("inverted", false);
    mask.feather = reader.read<double>("feather", defaultFeather);
    // Without the key the four default corners stay, which is enough for a polygon. A stored empty
    // list replaces them, and in polygon mode validated then throws.
    if (reader.contains("points"))
        mask.points = reader.read<QList<CreatorMaskPoint>>("points");
    mask.validated();
    return mask;
}

Json CreatorMaskConfiguration::toJson() const
{
    JsonWriter writer;
    writer.put("mode", mode).put("enabled", enabled).put("inverted", inverted).put("feather", feather).put("points", points);
    return writer.take();
}
