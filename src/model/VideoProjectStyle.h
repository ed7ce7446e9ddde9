#pragma once

#include "model/CaptionStyle.h"
#include "model/VideoTextGradient.h"
#include "model/VideoTextTreatment.h"

#include "base/StoredJson.h"

#include <QString>

#include <optional>

// A named text style for titles and whole outputs. It carries no size and no backdrop.
struct VideoProjectStyle {
    QString name = QStringLiteral("My style");
    QString font = QStringLiteral("Anton-Regular");
    QString color = QStringLiteral("FFFFFF");
    std::optional<VideoTextGradient> gradient{};
    std::optional<VideoTextTreatment> treatment{};
    CaptionStyle animation = CaptionStyle::wordPop;

    bool operator==(const VideoProjectStyle&) const = default;

    // "gradient" and "treatment" are optional, every other key is required.
    static VideoProjectStyle fromJson(const JsonReader& reader);
    Json toJson() const;
};
