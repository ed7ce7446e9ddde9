/*
 * Tests mask points against the unit square, edges included, and stores them as x and y; fromJson
 * leaves the range test to its caller.
 */
#include "CreatorMaskPoint.h"

#include <cmath>

bool CreatorMaskPoint::valid() const
{
    return std::isfinite(x) && std::isfinite(y) && x >= 0 && x <= 1 && y >= 0 && y <= 1;
}

CreatorMaskPoint CreatorMaskPoint::fromJson(const JsonReader& reader)
{
    return {reader.read<double>("x"), reader.read<double>("y")};
}

Json CreatorMaskPoint::toJson() const
{
    JsonWriter writer;
    writer.put("x", x).put("y", y);
    return writer.take();
}
