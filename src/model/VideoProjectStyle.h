#pragma once

#include "model/CaptionStyle.h"
#include "model/VideoTextGradient.h"
#include "model/VideoTextTreatment.h"

#include "base/StoredJson.h"

#include <QList>
#include <QString>

#include <optional>

struct VideoTitle;

// A named text style for titles and whole outputs. It carries no size and no backdrop.
struct VideoProjectStyle {
    QString name = QStringLiteral("My style");
    QString font = QStringLiteral("Anton-Regular");
    QString color = QStringLiteral("FFFFFF");
    std::optional<VideoTextGradient> gradient{};
    std::optional<VideoTextTreatment> treatment{};
    CaptionStyle animation = CaptionStyle::wordPop;

    bool operator==(const VideoProjectStyle&) const = default;

    // The ten built-in styles, always the same values in the same order.
    static QList<VideoProjectStyle> starters();

    // Whether the title property is one a style sets: font, colour, gradient, treatment and the
    // caption animation (from `animation`).
    static bool appearanceKey(QString VideoTitle::*key);
    static bool appearanceKey(std::optional<VideoTextGradient> VideoTitle::*key);
    static bool appearanceKey(std::optional<VideoTextTreatment> VideoTitle::*key);
    static bool appearanceKey(std::optional<CaptionStyle> VideoTitle::*key);
    template <typename T>
    static bool appearanceKey(T VideoTitle::*)
    {
        return false;
    }

    // "gradient" and "treatment" are optional, every other key is required.
    static VideoProjectStyle fromJson(const JsonReader& reader);
    Json toJson() const;
};
