#pragma once

#include "model/CaptionStyle.h"
#include "model/VideoDesign.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>

// How a caption style dropped as text onto a title lane reaches the titles: `parse` reads a drag
// payload into a style, `apply` gives a style to a set of titles for an output profile. The
// defaults refuse every payload and change nothing.
struct TimelineCaptionStyleDrop {
    using Parse = std::function<std::optional<CaptionStyle>(const QString& payload)>;
    using Apply = std::function<void(VideoDesign& design, CaptionStyle style, const QSet<QUuid>& titleIDs,
                                     const std::optional<QString>& profileID)>;

    Parse parse = defaultParse;
    Apply apply = defaultApply;

    static std::optional<CaptionStyle> defaultParse(const QString& payload);
    static void defaultApply(VideoDesign& design, CaptionStyle style, const QSet<QUuid>& titleIDs,
                             const std::optional<QString>& profileID);

    // Applies the style the first dropped text names to the titles on `design`; false (and no
    // change) when nothing was dropped or the first text names no style.
    bool drop(VideoDesign& design, const QStringList& texts, const QSet<QUuid>& titleIDs,
              const std::optional<QString>& profileID) const;
};
