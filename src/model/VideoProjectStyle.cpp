/*
 * Supplies the built-in title styles, tells which title members belong to a style, and converts
 * styles to and from JSON. The appearanceKey() overloads take pointers to VideoTitle members, so
 * generic code can ask about a member without naming it as text. Together they cover font, color,
 * gradient, treatment and caption style, which match the style's own fields apart from its name.
 */
#include "VideoProjectStyle.h"

#include "VideoTitle.h"

QList<VideoProjectStyle> VideoProjectStyle::starters()
{
    // Shortens the table below. The braces fill the style by position, so the argument order must
    // follow the order of its members.
    const auto style = [](const char* name, const char* font, const char* color, std::optional<VideoTextGradient> gradient,
                          std::optional<VideoTextTreatment> treatment, CaptionStyle animation) {
        return VideoProjectStyle{QString::fromUtf8(name), QString::fromUtf8(font), QString::fromUtf8(color), gradient,
                                 treatment, animation};
    };
    // Every starter gradient uses the same third value, 90, and differs only in its two colors.
    const auto gradient = [](const char* first, const char* second) {
        return VideoTextGradient{QString::fromUtf8(first), QString::fromUtf8(second), 90};
    };
    const char* dmSans = "DMSans-9ptRegular_Regular";
    const char* anton = "Anton-Regular";
    // An empty pair of braces means no gradient or no treatment. No starter here sets both.
    return {
        style("Clean", dmSans, "FFFFFF", {}, {}, CaptionStyle::clean),
        style("Bold Pop", anton, "FFFFFF", {}, {}, CaptionStyle::wordPop),
        style("Electric", anton, "FFFFFF", gradient("A855F7", "22D3EE"), {}, CaptionStyle::wordRise),
        style("Warm Highlight", dmSans, "FFF3DC", {}, {}, CaptionStyle::highlight),
        style("Sunset", "BebasNeue-Regular", "FFFFFF", gradient("FF5C96", "FFD36B"), {}, CaptionStyle::wordRise),
        style("Ice", anton, "FFFFFF", gradient("70AEFF", "F2FBFF"), {}, CaptionStyle::wordPop),
        style("Outline", anton, "FFFFFF", {}, VideoTextTreatment::outline, CaptionStyle::clean),
        style("Neon", anton, "52F6DB", {}, VideoTextTreatment::neon, CaptionStyle::wordRise),
        style("Offset", anton, "FFE556", {}, VideoTextTreatment::offset, CaptionStyle::wordPop),
        style("Editorial", "Baskerville-Bold", "FFF3DC", {}, {}, CaptionStyle::clean),
    };
}

// The member's type selects the overload, so font and color share this one, and any other QString
// member of a title gives false. A new appearance member must be added to the overload of its
// type.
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

// The title holds its caption style as an optional, while a project style always has an animation,
// so the two differ in type as well as name.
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
    // Gradient and treatment may be missing and then stay empty, matching toJson(), which leaves
    // them out when unset. The other four keys are required.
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
