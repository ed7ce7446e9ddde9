#pragma once

#include "MediaAsset.h"
#include "MediaTimeRange.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// One piece of a composition track: a span of the composition's timeline (`target`) that either
// plays `source` of a file's track or is empty. A source range longer or shorter than its target
// is played faster or slower; the mapping between the two is linear.
struct MediaCompositionSegment {
    MediaTimeRange target;
    MediaTimeRange source; // asset time of the file; zero for an empty segment
    QString path;          // the local media file; empty for an empty segment
    int sourceTrack = 0;   // position among the file's tracks of the composition track's kind

    bool operator==(const MediaCompositionSegment&) const = default;

    bool isEmpty() const { return path.isEmpty(); }

    // The source time shown at composition time `time` (inside `target`): the start of the source
    // plus the offset into the target scaled by source / target duration, in whole ticks rounded
    // down, computed exactly with 128-bit intermediates.
    MediaTime sourceTime(MediaTime time) const;
};

// A track of a MediaComposition: contiguous segments from composition time 0 to the track's end,
// each either media or empty. Edits split segments where they cut and move the later ones, so
// the segments stay contiguous; neighbouring empty segments are merged.
class MediaCompositionTrack {
public:
    MediaCompositionTrack(qint32 trackID, MediaTrackKind kind) : m_id(trackID), m_kind(kind) {}

    qint32 trackID() const { return m_id; }
    MediaTrackKind kind() const { return m_kind; }
    const QList<MediaCompositionSegment>& segments() const { return m_segments; }
    // The end of the last segment (empty segments count).
    MediaTime end() const;
    MediaTimeRange timeRange() const { return {MediaTime{}, end()}; }
    // The segment whose target holds `time`, or none outside the track.
    const MediaCompositionSegment* segmentAt(MediaTime time) const;

    // Inserts `source` of track `sourceTrack` (among the file's tracks of this track's kind) of the
    // local file `path` at `at`, moving what lies from `at` on later by the source's duration.
    // Inserting past the end leaves an empty segment before the new one. A source range that runs
    // past the end of the file's track is kept: the readers answer the last frame (video) or
    // silence (audio) there. A zero duration inserts nothing. Throws MediaError naming the file
    // when it cannot be read, has no such track, or the range is negative or starts at or after
    // the end of the file's track.
    void insertTimeRange(const MediaTimeRange& source, const QString& path, int sourceTrack, MediaTime at);
    // Inserts the part of another track of the same kind inside `range` at `at`, segment by
    // segment as they are (their files are not read again), moving what lies from `at` on later
    // by the range's duration; a range past the source's end adds an empty span. Throws
    // MediaError for another kind or a negative range or time.
    void insertTimeRange(const MediaTimeRange& range, const MediaCompositionTrack& source, MediaTime at);
    // Inserts an empty span, moving later segments; past the end it extends the track to the
    // range's end.
    void insertEmptyTimeRange(const MediaTimeRange& range);
    // Removes the part of the track inside `range` and moves what follows earlier.
    void removeTimeRange(const MediaTimeRange& range);
    // Stretches or squeezes the part of the track inside `range` to last `toDuration`, moving what
    // follows; the sources of the segments inside keep their ranges and so play at another speed.
    // A range that reaches past the end scales the part up to the end at the same ratio. An
    // empty range or a negative duration changes nothing.
    void scaleTimeRange(const MediaTimeRange& range, MediaTime toDuration);

private:
    // Splits the segment that holds `time` inside; answers the index of the first segment that
    // starts at or after `time`.
    qsizetype splitAt(MediaTime time);
    void shift(qsizetype from, MediaTime by);
    void mergeEmpty();

    qint32 m_id = 0;
    MediaTrackKind m_kind = MediaTrackKind::video;
    QList<MediaCompositionSegment> m_segments;
};
