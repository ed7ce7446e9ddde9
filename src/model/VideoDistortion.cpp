/*
 * Supplies, checks and stores the four corner targets of a perspective distortion; reading accepts
 * what is stored, so valid() has to be called separately.
 */
#include "VideoDistortion.h"

#include <cmath>

QList<FramingPoint> VideoDistortion::defaultPoints()
{
    return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
}

bool VideoDistortion::valid() const
{
    if (points.size() != 4)
        return false;
    for (const FramingPoint& point : points) {
        for (double coordinate : {point.x, point.y}) {
            if (!std::isfinite(coordinate) || coordinate < -0.5 || coordinate > 1.5)
                return false;
        }
    }
    // Adding 3 or 1 modulo 4 wraps around, so corner 0 uses point 3 as its previous one. The
    // default square gives 1 at every corner; the same points in reverse order give -1 and are
    // rejected.
    for (qsizetype corner = 0; corner < 4; ++corner) {
        const FramingPoint& previous = points[(corner + 3) % 4];
        const FramingPoint& current = points[corner];
        const FramingPoint& next = points[(corner + 1) % 4];
        const double ux = current.x - previous.x, uy = current.y - previous.y;
        const double vx = next.x - current.x, vy = next.y - current.y;
        if (!(ux * vy - uy * vx >= 0.005))
            return false;
    }
    return true;
}

VideoDistortion VideoDistortion::fromJson(const JsonReader& reader)
{
    VideoDistortion distortion;
    distortion.points = reader.read<QList<FramingPoint>>("points");
    return distortion;
}

Json VideoDistortion::toJson() const
{
    JsonWriter writer;
    writer.put("points", points);
    return writer.take();
}
