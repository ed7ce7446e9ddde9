#include "VideoProjectStyle.h"

#include "VideoTitle.h"

bool VideoProjectStyle::appearanceKey(QString VideoTitle::*key)
{
    return key == &VideoTitle::font || key == &VideoTitle::color;
}

bool VideoProjectStyle::appearanceKey(std::optional<VideoTextGradient> VideoTitle::*key)
{
    return key == &VideoTitle::gradient;
}

bool VideoProjectStyle::appearanceKey(std::optional<VideoTextTreatment> VideoTitle::*key)
{
    return key == &VideoTitle::treatment;
}

bool VideoProjectStyle::appearanceKey(std::optional<CaptionStyle> VideoTitle::*key)
{
    return key == &VideoTitle::captionStyle;
}

VideoProjectStyle VideoProjectStyle::fromJson(const JsonReader& reader)
{
    VideoProjectStyle style;
    style.name = reader.read<QString>("name");
    style.font = reader.read<QString>("font");
    style.color = reader.read<QString>("color");
    style.gradient = reader.readOptional<VideoTextGradient>("gradient");
    style.treatment = reader.readOptional<VideoTextTreatment>("treatment");
    style.animation = reader.read<CaptionStyle>("animation");
    return style;
}

Json VideoProjectStyle::toJson() const
{
    JsonWriter writer;
    writer.put("name", name)
        .put("font", font)
        .put("color", color)
        .putIfPresent("gradient", gradient)
        .putIfPresent("treatment", treatment)
        .put("animation", animation);
    return writer.take();
}
