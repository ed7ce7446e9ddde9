#pragma once

#include "model/VideoDestination.h"
#include "model/VideoMediaReference.h"
#include "model/VideoTitle.h"

#include "base/UuidSource.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

struct VideoDesign;

// Keeps captions made from a clip's speech tied to that clip: they follow its moves and speed
// changes, split with it, move to its separated audio, and show only within its visible range.
namespace CaptionSourceTiming {

// How one clip maps its source time to timeline time.
struct Clock {
    VideoMediaReference source;
    double start = 0;    // source seconds at the clip's first frame
    double end = 0;      // source seconds at the clip's end
    double position = 0; // timeline seconds of the first frame
    double speed = 1;
    std::optional<QSet<VideoDestination>> scope; // absent: every destination

    bool operator==(const Clock&) const = default;

    double timelineEnd() const { return position + (end - start) / speed; }
    double sourceTime(double timelineTime) const { return start + (timelineTime - position) * speed; }
    double timelineTime(double sourceTime) const { return position + (sourceTime - start) / speed; }
    // Finite values, a positive speed, a position and start of at least 0 and start before end.
    bool valid() const;
};

// The clock of the audio clip with the id, else of the video clip with the id unless it is a freeze frame.
std::optional<Clock> clock(const QUuid& sourceID, const VideoDesign& design);
// Every clip id with what clock() gives for it, found in one pass.
QHash<QUuid, std::optional<Clock>> clocks(const VideoDesign& design);

// After an edit that moved or retimed clips: tied captions whose own timing the edit left alone
// follow the same source moments. A trim that keeps the source-to-timeline mapping moves nothing.
void reconcile(const VideoDesign& before, VideoDesign& after, const QSet<QUuid>& excluding);

// When the title stops showing: a tied caption ends no later than its clip, and 0 when it lies
// wholly outside it; any other title at its end.
double effectiveEnd(const VideoTitle& title, const VideoDesign& design);
// The same with the caption's clock already looked up (none when the title is not tied or has no clock).
double effectiveEnd(const VideoTitle& title, const std::optional<Clock>& clock);

// The title as the output shows it: a tied caption cut to its clip's visible range, none when
// nothing of it shows or its clip is not shown in the output's destination.
std::optional<VideoTitle> visible(const VideoTitle& title, const VideoDesign& design, const QString& profileID);
// The same with the caption's clock already looked up (none when it has no source) and the
// destination of the output.
std::optional<VideoTitle> visible(const VideoTitle& title, const std::optional<Clock>& clock,
                                  std::optional<VideoDestination> destination);

// Captions of the old source now belong to the new one; timing stays.
void reassign(const QUuid& oldSourceID, const QUuid& newSourceID, VideoDesign& design);

// A cut at timeline time `at`: sourceIDs maps each cut clip to the clip holding the part after the
// cut. Tied captions after the cut move to the new clip; those across it are divided word by word.
void split(const QMap<QUuid, QUuid>& sourceIDs, double at, VideoDesign& design,
           UuidSource& uuids = UuidSource::system());

// The title cut to a new range word by word: a word stays when the filter (given its timeline
// start) accepts it and it overlaps the range by more than 1e-9 s. None when no word stays.
std::optional<VideoTitle> cropped(const VideoTitle& title, double start, double end,
                                  const std::function<bool(double)>& wordFilter = {});

} // namespace CaptionSourceTiming
