#pragma once

#include "model/CaptionStyle.h"
#include "model/Creator3DTextConfiguration.h"
#include "model/VideoProjectStyle.h"
#include "model/VideoTextGradient.h"
#include "model/VideoTextTreatment.h"

#include "base/StoredJson.h"

#include <QString>

#include <optional>

struct VideoTitle;

// A snapshot of one title's appearance, kept so that the title can be put back as it was.
struct VideoTitleAppearance {
    QString font{};
    double size = 0;
    QString color{};
    bool backdrop = false;
    std::optional<VideoTextGradient> gradient{};
    std::optional<VideoTextTreatment> treatment{};
    std::optional<Creator3DTextConfiguration> threeD{};
    std::optional<bool> isCaption{};
    std::optional<CaptionStyle> animation{}; // the title's captionStyle
    std::optional<bool> follows{}; // the title's followsProjectStyle
    std::optional<VideoProjectStyle> preset{}; // the title's textPreset
    std::optional<bool> presetEnabled{}; // the title's textPresetEnabled

    bool operator==(const VideoTitleAppearance&) const = default;

    // The twelve appearance fields of the title; nothing else of it.
    static VideoTitleAppearance snapshot(const VideoTitle& title);
    // Writes the twelve fields back into the title, absent ones included.
    void restore(VideoTitle& title) const;

    // "font", "size", "color" and "backdrop" are required, the rest optional.
    static VideoTitleAppearance fromJson(const JsonReader& reader);
    Json toJson() const;
};
