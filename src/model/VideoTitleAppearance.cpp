/*
 * Copies a title's look into a separate value and back, and converts that value to and from stored
 * JSON. snapshot() and restore() must cover the same fields, or a title does not return to its
 * earlier look.
 */
#include "VideoTitleAppearance.h"

#include "model/VideoTitle.h"

VideoTitleAppearance VideoTitleAppearance::snapshot(const VideoTitle& title)
{
    // The values are matched to members by position, so their order must follow the declaration.
    // Swapping two of one type, such as font and colour, would still compile.
    return {title.font,      title.size,         title.color,           title.backdrop,
            title.gradient,  title.treatment,    title.threeD,          title.isCaption,
            title.captionStyle, title.followsProjectStyle, title.textPreset, title.textPresetEnabled};
}

void VideoTitleAppearance::restore(VideoTitle& title) const
{
    title.font = font;
    title.size = size;
    title.color = color;
    title.backdrop = backdrop;
    // Plain assignment also clears: if the snapshot had no gradient and the title gained one
    // since, the gradient is removed. Text, timing, placements and variants are left alone.
    title.gradient = gradient;
    title.treatment = treatment;
    title.threeD = threeD;
    title.isCaption = isCaption;
    title.captionStyle = animation;
    title.followsProjectStyle = follows;
    title.textPreset = preset;
    title.textPresetEnabled = presetEnabled;
}

VideoTitleAppearance VideoTitleAppearance::fromJson(const JsonReader& reader)
{
    VideoTitleAppearance appearance;
    appearance.font = reader.read<QString>("font");
    appearance.size = reader.read<double>("size");
    appearance.color = reader.read<QString>("color");
    appearance.backdrop = reader.read<bool>("backdrop");
    appearance.gradient = reader.readOptional<VideoTextGradient>("gradient");
    appearance.treatment = reader.readOptional<VideoTextTreatment>("treatment");
    appearance.threeD = reader.readOptional<Creator3DTextConfiguration>("threeD");
    appearance.isCaption = reader.readOptional<bool>("isCaption");
    // The keys "animation", "follows", "preset" and "presetEnabled" differ from the title's own
    // keys for the same fields, so the two JSON forms are not interchangeable.
    appearance.animation = reader.readOptional<CaptionStyle>("animation");
    appearance.follows = reader.readOptional<bool>("follows");
    appearance.preset = reader.readOptional<VideoProjectStyle>("preset");
    appearance.presetEnabled = reader.readOptional<bool>("presetEnabled");
    return appearance;
}

Json VideoTitleAppearance::toJson() const
{
    JsonWriter writer;
    writer.put("font", font)
        .put("size", size)
        .put("color", color)
        .put("backdrop", backdrop)
        .putIfPresent("gradient", gradient)
        .putIfPresent("treatment", treatment)
        .putIfPresent("threeD", threeD)
        .putIfPresent("isCaption", isCaption)
        .putIfPresent("animation", animation)
        .putIfPresent("follows", follows)
        .putIfPresent("preset", preset)
        .putIfPresent("presetEnabled", presetEnabled);
    return writer.take();
}
