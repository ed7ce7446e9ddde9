/*
 * Works out what one title looks like for a given destination and output profile, and converts
 * titles to and from stored JSON. resolved() picks the destination's replacement, while layout()
 * picks a placement from the title it is called on, so a variant's placement needs resolved()
 * first. Reading goes through read(), which calls itself once per variant with a flag that stops
 * further nesting.
 */
#include "VideoTitle.h"

// Works on a copy, so the stored title stays unchanged. With no destination, or no variant stored
// for it, the result is this title without its variants.
VideoTitle VideoTitle::resolved(std::optional<VideoDestination> destination) const
{
    VideoTitle result = *this;
    if (destination && variants) {
        // The map is keyed by raw text, so a stored key that matches no destination's raw value is
        // kept but never chosen here.
        const auto found = variants->constFind(rawValue(*destination));
        if (found != variants->cend())
            result = *found;
    }
    // The assignment above replaces every field, identity and timing included. These are put back
    // here, so a variant stored with start 1 and end 2 still runs from 0 to 3 when this title
    // does.
    result.id = id;
    result.start = start;
    result.end = end;
    result.pieceLinkID = pieceLinkID;
    result.captionSequenceID = captionSequenceID;
    result.captionSourceID = captionSourceID;
    // Needed when no variant was found, as the copy then still carries the whole map.
    result.variants.reset();
    return result;
}

VideoTextLayout VideoTitle::layout(const QString& profileID) const
{
    // An exact profile entry wins. With only a shared entry at y 0.8, any other profile id gets
    // 0.8; with an empty map the result has y 0.2.
    auto found = layouts.constFind(profileID);
    if (found == layouts.cend())
        found = layouts.constFind(QString(VideoTextLayout::sharedKey));
    return found == layouts.cend() ? VideoTextLayout{} : *found;
}

VideoTitle VideoTitle::fromJson(const JsonReader& reader)
{
    return read(reader, false);
}

VideoTitle VideoTitle::read(const JsonReader& reader, bool isVariant)
{
    VideoTitle title;
    // Optional keys keep absent apart from a stored value, so a missing "motionEnabled" stays
    // unset rather than becoming true.
    title.pieceLinkID = reader.readOptional<QUuid>("pieceLinkID");
    title.isCaption = reader.readOptional<bool>("isCaption");
    title.captionSourceID = reader.readOptional<QUuid>("captionSourceID");
    title.captionHidden = reader.readOptional<bool>("captionHidden");
    title.rememberedTrackCaptionStyle = reader.readOptional<CaptionStyle>("rememberedTrackCaptionStyle");
    title.rememberedTrackAppearance = reader.readOptional<VideoTitleAppearance>("rememberedTrackAppearance");
    title.highlightContext = reader.readOptional<QList<QString>>("highlightContext");
    title.highlightContextIndex = reader.readOptional<int>("highlightContextIndex");
    title.captionSequenceID = reader.readOptional<QUuid>("captionSequenceID");
    title.captionStyle = reader.readOptional<CaptionStyle>("captionStyle");
    title.captionWords = reader.readOptional<QList<CaptionWord>>("captionWords");
    title.motionPath = reader.readOptional<QList<TitleMotionKeyframe>>("motionPath");
    title.motionEnabled = reader.readOptional<bool>("motionEnabled");
    title.gradient = reader.readOptional<VideoTextGradient>("gradient");
    title.treatment = reader.readOptional<VideoTextTreatment>("treatment");
    title.threeD = reader.readOptional<Creator3DTextConfiguration>("threeD");
    title.followsProjectStyle = reader.readOptional<bool>("followsProjectStyle");
    title.textPreset = reader.readOptional<VideoProjectStyle>("textPreset");
    title.textPresetEnabled = reader.readOptional<bool>("textPresetEnabled");
    title.captionStyleBaseline = reader.readOptional<VideoTitleAppearance>("captionStyleBaseline");
    title.appliedCaptionStyle = reader.readOptional<CaptionStyle>("appliedCaptionStyle");
    title.titleTrackID = reader.readOptional<QString>("titleTrackID");
    title.destinationScope = reader.readOptional<QSet<VideoDestination>>("destinationScope");

    // Variants are read one level deep: a variant's own map may only be empty.
    if (const Json* stored = reader.find("variants")) {
        const JsonPath path(&reader.path(), "variants");
        if (!stored->is_object())
            StoredJson::failType(path, "an object");
        // An empty object passes even inside a variant and becomes a present, empty map, which ==
        // treats as different from an absent one.
        if (isVariant && !stored->empty())
            StoredJson::failValue(path, QStringLiteral("is nested too deeply"));
        QMap<QString, VideoTitle> variants;
        for (auto it = stored->begin(); it != stored->end(); ++it) {
            const QString key = QString::fromStdString(it.key());
            // child is given the addresses of path and key, so both are named locals that outlive
            // the nested read.
            const JsonPath child(&path, &key);
            variants.insert(key, read(JsonReader(it.value(), child), true));
        }
        title.variants = std::move(variants);
    }

    // The new title already has a random id and placeholder text from its initialisers; these
    // reads have no fallback and replace them.
    title.id = reader.read<QUuid>("id");
    title.text = reader.read<QString>("text");
    title.start = reader.read<double>("start");
    title.end = reader.read<double>("end");
    title.font = reader.read<QString>("font");
    title.size = reader.read<double>("size");
    title.color = reader.read<QString>("color");
    title.backdrop = reader.read<bool>("backdrop");
    title.layouts = reader.read<QMap<QString, VideoTextLayout>>("layouts");
    return title;
}

Json VideoTitle::toJson() const
{
    JsonWriter writer;
    // The keys must stay the same as those in read(), or a saved field is lost on the next load.
    writer.putIfPresent("pieceLinkID", pieceLinkID)
        .putIfPresent("isCaption", isCaption)
        .putIfPresent("captionSourceID", captionSourceID)
        .putIfPresent("captionHidden", captionHidden)
        .putIfPresent("rememberedTrackCaptionStyle", rememberedTrackCaptionStyle)
        .putIfPresent("rememberedTrackAppearance", rememberedTrackAppearance)
        .putIfPresent("highlightContext", highlightContext)
        .putIfPresent("highlightContextIndex", highlightContextIndex)
        .putIfPresent("captionSequenceID", captionSequenceID)
        .putIfPresent("captionStyle", captionStyle)
        .putIfPresent("captionWords", captionWords)
        .putIfPresent("motionPath", motionPath)
        .putIfPresent("motionEnabled", motionEnabled)
        .putIfPresent("gradient", gradient)
        .putIfPresent("treatment", treatment)
        .putIfPresent("threeD", threeD)
        .putIfPresent("followsProjectStyle", followsProjectStyle)
        .putIfPresent("textPreset", textPreset)
        .putIfPresent("textPresetEnabled", textPresetEnabled)
        .putIfPresent("captionStyleBaseline", captionStyleBaseline)
        .putIfPresent("appliedCaptionStyle", appliedCaptionStyle)
        .putIfPresent("titleTrackID", titleTrackID)
        .putIfPresent("destinationScope", destinationScope)
        .putIfPresent("variants", variants)
        .put("id", id)
        .put("text", text)
        .put("start", start)
        .put("end", end)
        .put("font", font)
        .put("size", size)
        .put("color", color)
        .put("backdrop", backdrop)
        .put("layouts", layouts);
    return writer.take();
}
