/*
 * Turns tempo, offset and subdivision into a beat grid and moves times onto grid lines and frames.
 * The stored values first pass through validTempo(), validOffset() and stepsPerBeat(), which keeps
 * interval() positive and finite for the divisions that follow. grid() sends its lines through
 * quantized(), so they land on frames too.
 */
#include "TimelineSnapSettings.h"

#include "base/Numeric.h"

#include <algorithm>
#include <cmath>

double TimelineSnapSettings::validTempo() const
{
    return std::isfinite(bpm) ? std::clamp(bpm, 20.0, 300.0) : 120.0;
}

double TimelineSnapSettings::validOffset() const
{
    return std::isfinite(offset) ? std::clamp(offset, 0.0, 86400.0) : 0.0;
}

int TimelineSnapSettings::stepsPerBeat() const
{
    return subdivision == 4 || subdivision == 2 ? subdivision : 1;
}

double TimelineSnapSettings::interval() const
{
    // At 120 bpm with subdivision 4 this is 60 / 120 / 4 = 0.125 s.
    return 60.0 / validTempo() / double(stepsPerBeat());
}

double TimelineSnapSettings::quantized(double time, double fps) const
{
    if (!std::isfinite(time))
        return 0;
    const double rate = std::isfinite(fps) ? std::max(fps, 1.0) : 30.0;
    double snapped = time;
    if (mode == TimelineSnapMode::beat) {
        const double origin = validOffset();
        const double step = interval();
        // With a step of 0.5 and an origin of 0.1, time 0.8 gives 1.4 steps, rounds to 1 and snaps
        // to 0.6.
        snapped = origin + Numeric::roundHalfAwayFromZero((time - origin) / step) * step;
    }
    // Frame rounding comes last so that the result lies on a frame, even if that is slightly
    // beside the exact grid line.
    const double framed = Numeric::roundHalfAwayFromZero(snapped * rate) / rate;
    return framed > 0 ? framed : 0.0;
}

QList<double> TimelineSnapSettings::grid(double through, double fps) const
{
    constexpr double day = 86400;
    constexpr double maximumLines = 20001;
    QList<double> lines{0.0};
    if (!std::isfinite(through) || through <= 0)
        return lines;
    const double origin = validOffset();
    const double step = interval();
    // The grid also extends backwards from the offset: with offset 1.2 and step 0.5, ceil(-2.4) =
    // -2 puts the first line at 0.2.
    const double first = std::ceil(-origin / step);
    double last = std::floor((std::min(through, day) - origin) / step);
    if (last < first)
        return lines;
    // At the smallest step, 0.05 s, this cap ends the grid near 1,000 s.
    last = std::min(last, first + maximumLines - 1);
    // Both ends are whole numbers within a few million, so counting in doubles is exact.
    lines.reserve(qsizetype(last - first) + 2);
    for (double k = first; k <= last; k += 1)
        lines.append(quantized(origin + step * k, fps));
    return lines;
}

TimelineSnapSettings TimelineSnapSettings::fromJson(const JsonReader& reader)
{
    return {reader.read<TimelineSnapMode>("mode"), reader.read<double>("bpm"), reader.read<int>("subdivision"),
            reader.read<double>("offset")};
}

Json TimelineSnapSettings::toJson() const
{
    JsonWriter writer;
    writer.put("mode", mode).put("bpm", bpm).put("subdivision", subdivision).put("offset", offset);
    return writer.take();
}
