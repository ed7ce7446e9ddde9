#include "TimelineSnapSettings.h"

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
    return 60.0 / validTempo() / double(stepsPerBeat());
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
