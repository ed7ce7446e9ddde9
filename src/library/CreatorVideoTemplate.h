#pragma once

#include "model/VideoDesign.h"

#include "base/UuidSource.h"

#include <QList>
#include <QString>

// A ready-made title look a new video creation can start from: a headline over a full-frame
// background, with a subtitle and a credit line when `subtitle` is not empty.
struct CreatorVideoTemplate {
    // The font of the subtitle and credit lines.
    static constexpr QLatin1String lineFont{"DMSans-9ptRegular_Regular"};
    static constexpr double length = 6; // seconds every piece lasts

    QString id;
    QString title; // also the title of a creation made from it
    QString headline;
    QString color;      // RRGGBB
    QString background; // RRGGBB
    QString font;       // PostScript name of the headline
    double size = 0;
    double y = 0; // of the headline, in every output
    QString subtitle;
    QString credit;

    bool operator==(const CreatorVideoTemplate&) const = default;

    // The built-in templates, in the order they are offered.
    static const QList<CreatorVideoTemplate>& all();

    // A new project holding the template's titles (headline, then subtitle and credit) over its
    // background rectangle, each with a new id.
    VideoDesign design(UuidSource& uuids = UuidSource::system()) const;
};
