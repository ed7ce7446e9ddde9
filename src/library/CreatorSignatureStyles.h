#pragma once

#include "model/TitleMotionKeyframe.h"
#include "model/VideoDesign.h"

#include "base/UuidSource.h"

#include <QList>
#include <QString>

// The designed title looks a new video can start from: linked title pieces on a title track of
// their own, each entering with a short pop or rise, and a thin accent bar.
namespace CreatorSignatureStyles {

struct SignatureStyle {
    QString id; // selects the design and names the preview files
    QString title;
    QString subtitle;
    QString accent; // RRGGBB
    double duration = 0;
    double previewTime = 0; // the moment the still shows

    bool operator==(const SignatureStyle&) const = default;

    VideoDesign design(UuidSource& uuids = UuidSource::system()) const;
};

// The name of the track of an id that is no preset.
inline QString fallbackTrackName() { return QStringLiteral("Signature titles"); }

const QList<SignatureStyle>& presets();

// The design of a style: "hit-different" and "after-hours" have their own pieces; every other id
// gets those of "artist-spotlight", on a track named after the preset or "Signature titles".
VideoDesign make(const QString& id, UuidSource& uuids = UuidSource::system());

// The motion keys of a piece lasting `duration` seconds (positive): a quick overshoot from the side
// of the sign of `direction`, settled after 0.3 s.
QList<TitleMotionKeyframe> pop(double duration, double direction);
// A slower settle from `distance` below, settled after 0.7 s.
QList<TitleMotionKeyframe> rise(double duration, double distance);

} // namespace CreatorSignatureStyles
