/*
 * Reads and writes one framing key as JSON, with six required values and three optional ones. An
 * absent panX, panY or rotation stays absent through a round trip, so the key does not turn "use
 * the framing's own" into an explicit 0.
 */
#include "ReframeKeyframe.h"

ReframeKeyframe ReframeKeyframe::fromJson(const JsonReader& reader)
{
    ReframeKeyframe key;
    key.id = reader.read<QUuid>("id");
    key.time = reader.read<double>("time");
    key.x = reader.read<double>("x");
    key.y = reader.read<double>("y");
    key.zoom = reader.read<double>("zoom");
    key.hold = reader.read<bool>("hold");
    key.panX = reader.readOptional<double>("panX");
    key.panY = reader.readOptional<double>("panY");
    key.rotation = reader.readOptional<double>("rotation");
    return key;
}

Json ReframeKeyframe::toJson() const
{
    JsonWriter writer;
    writer.put("id", id)
        .put("time", time)
        .put("x", x)
        .put("y", y)
        .put("zoom", zoom)
        .put("hold", hold)
        .putIfPresent("panX", panX)
        .putIfPresent("panY", panY)
        .putIfPresent("rotation", rotation);
    return writer.take();
}
