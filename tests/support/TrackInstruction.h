/*
 * Describes a stretch of a composition that needs one source track: the constructor fixes range
 * and track, and the list of required tracks holds exactly the ID that trackID() returns.
 */
#pragma once

#include "platform/media/MediaTimeRange.h"
#include "platform/media/VideoCompositionInstruction.h"

#include <QList>

// Every frame of its range, drawn from one track.
class TrackInstruction : public VideoCompositionInstruction {
public:
    TrackInstruction(MediaTimeRange range, qint32 trackID) : m_range(range), m_track(trackID) {}
    MediaTimeRange timeRange() const override { return m_range; }
    QList<qint32> requiredSourceTrackIDs() const override { return {m_track}; }
    qint32 trackID() const { return m_track; }

private:
    MediaTimeRange m_range;
    qint32 m_track;
};
