#pragma once

#include "model/VideoTitle.h"

#include <QList>
#include <QString>

// One lane of the timeline's title area, built on demand and never stored: the lane of an explicit
// title track (or an extra layer of it), or an implicit lane of titles that share a scope.
struct TitleTimelineLane {
    QString id;
    QString label;
    QList<VideoTitle> titles; // resolved for the output the timeline shows

    bool operator==(const TitleTimelineLane&) const = default;
};
