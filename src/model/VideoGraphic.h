#pragma once

#include "model/TitleMotionKeyframe.h"
#include "model/VideoDestination.h"
#include "model/VideoGraphicKind.h"
#include "model/VideoGraphicLayout.h"
#include "model/VideoMediaReference.h"

#include "base/StoredJson.h"
#include "base/UuidSource.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

// Qt's test for == on containers of VideoGraphic would recurse through the variants map before the
// defaulted comparison is known; it compares field by field. Declared before the struct, whose own
// members already ask.
struct VideoGraphic;
template <>
struct QTypeTraits::has_operator_equal<VideoGraphic> : std::true_type {};

// A picture overlay: an image file or a filled shape shown over the footage for a span of the
// timeline, placed per output, optionally scoped to some destinations, varied per destination and
// moved along a path.
struct VideoGraphic {
    std::optional<QList<TitleMotionKeyframe>> motionPath; // fractions of start...end
    std::optional<bool> motionEnabled;                    // absent counts as on
    std::optional<QSet<VideoDestination>> destinationScope; // absent: every destination
    // Whole replacement graphics keyed by a destination's raw value; a variant's own variants are unused.
    std::optional<QMap<QString, VideoGraphic>> variants;
    QUuid id;
    VideoGraphicKind kind = VideoGraphicKind::rectangle;
    std::optional<VideoMediaReference> source; // the image of an image graphic
    double start = 0;                          // timeline seconds
    double end = 3;
    QString color = QStringLiteral("FFFFFF"); // RRGGBB for the shapes
    double opacity = 1;
    QMap<QString, VideoGraphicLayout> layouts; // by output profile id, or "shared"

    // The default graphic: a white rectangle from 0 to 3 s with a new id.
    VideoGraphic();
    explicit VideoGraphic(UuidSource& uuids);

    bool operator==(const VideoGraphic&) const = default;

    // Movement switched on and at least one key.
    bool hasAnimatedMotion() const;

    // The placement in the output with this profile id: its own entry, else "shared", else the default.
    VideoGraphicLayout layout(const QString& profileID) const;

    // The graphic as the destination shows it: its variant there, if any, always with this graphic's
    // id, start and end, and without variants.
    VideoGraphic resolved(std::optional<VideoDestination> destination) const;

    static VideoGraphic fromJson(const JsonReader& reader);
    Json toJson() const;
};
