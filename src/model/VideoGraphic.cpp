/*
 * Creates a graphic with a fresh id, finds its placement and destination variant, and converts it
 * to and from JSON. resolved() yields a self-contained copy for one destination, whose layouts can
 * then be looked up per output profile. Variants are whole graphics nested in the same type, so
 * reading and writing recurse through the map.
 */
#include "VideoGraphic.h"

namespace {

const QString sharedLayoutKey = QStringLiteral("shared");

} // namespace

VideoGraphic::VideoGraphic() : VideoGraphic(UuidSource::system()) {}

VideoGraphic::VideoGraphic(UuidSource& uuids) : id(uuids.make()) {}

bool VideoGraphic::hasAnimatedMotion() const
{
    // An empty optional compares unequal to false, so an absent switch counts as on.
    return motionEnabled != false && motionPath && !motionPath->isEmpty();
}

VideoGraphicLayout VideoGraphic::layout(const QString& profileID) const
{
    if (const auto own = layouts.constFind(profileID); own != layouts.cend())
        return *own;
    return layouts.value(sharedLayoutKey, VideoGraphicLayout{});
}

VideoGraphic VideoGraphic::resolved(std::optional<VideoDestination> destination) const
{
    VideoGraphic result = *this;
    // Without a destination, a variants map or a matching entry, the result stays a copy of this
    // graphic.
    if (destination && variants) {
        if (const auto variant = variants->constFind(rawValue(*destination)); variant != variants->cend())
            result = *variant;
    }
    // A variant carries an id and times of its own; these are overwritten so that the resolved
    // graphic keeps its identity and its place on the timeline.
    result.id = id;
    result.start = start;
    result.end = end;
    result.variants.reset();
    return result;
}

VideoGraphic VideoGraphic::fromJson(const JsonReader& reader)
{
    // Construction draws a new id, which the stored one then replaces. Keys read without a default
    // are required, while the optional ones may be missing.
    VideoGraphic graphic;
    graphic.motionPath = reader.readOptional<QList<TitleMotionKeyframe>>("motionPath");
    graphic.motionEnabled = reader.readOptional<bool>("motionEnabled");
    graphic.destinationScope = reader.readOptional<QSet<VideoDestination>>("destinationScope");
    graphic.variants = reader.readOptional<QMap<QString, VideoGraphic>>("variants");
    graphic.id = reader.read<QUuid>("id");
    graphic.kind = reader.read<VideoGraphicKind>("kind");
    graphic.source = reader.readOptional<VideoMediaReference>("source");
    graphic.start = reader.read<double>("start");
    graphic.end = reader.read<double>("end");
    graphic.color = reader.read<QString>("color");
    graphic.opacity = reader.read<double>("opacity");
    graphic.layouts = reader.read<QMap<QString, VideoGraphicLayout>>("layouts");
    return graphic;
}

Json VideoGraphic::toJson() const
{
    JsonWriter writer;
    writer.putIfPresent("motionPath", motionPath)
        .putIfPresent("motionEnabled", motionEnabled)
        .putIfPresent("destinationScope", destinationScope)
        .putIfPresent("variants", variants)
        .put("id", id)
        .put("kind", kind)
        .putIfPresent("source", source)
        .put("start", start)
        .put("end", end)
        .put("color", color)
        .put("opacity", opacity)
        .put("layouts", layouts);
    return writer.take();
}
