#pragma once

#include "MediaTimeRange.h"

#include <QList>
#include <QtGlobal>

// What a video composition says about one time slice: every output frame whose time lies in
// `timeRange` is made from this instruction. Subclasses (the renderer's frame instructions) add
// what their compositor draws; the reader reads only the members below. Instructions are shared
// as const pointers and never change once handed to a video composition.
class VideoCompositionInstruction {
public:
    virtual ~VideoCompositionInstruction() = default;

    virtual MediaTimeRange timeRange() const = 0;
    // The composition video tracks whose frames accompany each request of the slice, in order; a
    // track may be listed twice.
    virtual QList<qint32> requiredSourceTrackIDs() const = 0;
    // A track whose frames leave unchanged, without the compositor (converted to the output's
    // layout and size; black where the track is empty); 0 for none.
    virtual qint32 passthroughTrackID() const { return 0; }
    virtual bool enablePostProcessing() const { return true; }
    virtual bool containsTweening() const { return true; }
};
