#pragma once

#include "model/VideoClip.h"
#include "model/VideoFraming.h"
#include "model/VideoOutputProfile.h"

#include <QList>
#include <QString>

// Stores a framing edit made in one output and, when linked, carries it to the other outputs as a
// relative change.
namespace VideoFramingEdit {

// Degrees into [-180, 180).
double normalizedRotation(double degrees);

// Stores `next` under `profileID` and, when `linked`, lays the change from the edited output's
// previous framing onto every other listed output. An invalid `next` or an id that names no listed
// profile leaves the clip unchanged. Positions within a frame shape are never carried.
void apply(VideoClip& clip, const QList<VideoOutputProfile>& profiles, const QString& profileID,
           const VideoFraming& next, bool linked);

} // namespace VideoFramingEdit
