/*
 * Edits a track as a list of segments that lie end to end from time zero, in order of their
 * targets. An edit first splits segments at its boundaries, then works on whole segments and
 * shifts the later ones to close or open the space. Gaps are stored as empty segments, which is
 * what keeps the list contiguous and lets a time be found by binary search. Speed is not stored:
 * it follows from the lengths of a segment's source and target.
 */
#include "MediaCompositionTrack.h"

#include "MediaError.h"

#include <QFileInfo>

namespace {

using Wide = __int128;

// a × b / c rounded down, for non-negative a and b and positive c.
qint64 scaledDown(qint64 a, qint64 b, qint64 c)
{
    // The product needs 128 bits: two lengths of fifteen hours are 3.24 thousand million units
    // each at 60,000 per second, and their product exceeds 64 bits.
    return qint64(Wide(a) * Wide(b) / Wide(c));
}

// a × b / c rounded to the nearest (halves up), for non-negative a and b and positive c.
qint64 scaledNearest(qint64 a, qint64 b, qint64 c)
{
    // Doubling both sides adds half of c without a fraction: 5 × 1 / 2 becomes 12 / 4 = 3.
    return qint64((Wide(a) * Wide(b) * 2 + Wide(c)) / (Wide(c) * 2));
}

MediaCompositionSegment emptySegment(MediaTime start, MediaTime end)
{
    MediaCompositionSegment segment;
    segment.target = MediaTimeRange::fromStartEnd(start, end);
    return segment;
}

[[noreturn]] void refuse(const QString& path)
{
    throw MediaError(QStringLiteral("The media of \u201c%1\u201d could not be added to the composition.")
                         .arg(QFileInfo(path).fileName()));
}

} // namespace

MediaTime MediaCompositionSegment::sourceTime(MediaTime time) const
{
    if (isEmpty() || target.duration.value <= 0)
        return source.start;
    const qint64 offset = std::clamp(time.value - target.start.value, qint64(0), target.duration.value);
    // A target of 100 over a source of 50 maps offset 33 to 16. Offset 100 gives exactly 50, so
    // the target's end lands on the source's end.
    return {source.start.value + scaledDown(offset, source.duration.value, target.duration.value)};
}

MediaTime MediaCompositionTrack::end() const
{
    return m_segments.isEmpty() ? MediaTime{} : m_segments.last().target.end();
}

const MediaCompositionSegment* MediaCompositionTrack::segmentAt(MediaTime time) const
{
    // Finds the first segment ending after the time, so a time on a boundary belongs to the later
    // segment. The pointer returned below points into the list and does not outlive an edit.
    const auto found = std::upper_bound(m_segments.cbegin(), m_segments.cend(), time,
                                        [](MediaTime t, const MediaCompositionSegment& s) { return t < s.target.end(); });
    if (found == m_segments.cend() || !found->target.contains(time))
        return nullptr;
    return &*found;
}

// Makes the time a segment boundary and returns the index of the segment starting there, or the
// list's size when the time is at or past the end. A time already on a boundary splits nothing.
qsizetype MediaCompositionTrack::splitAt(MediaTime time)
{
    for (qsizetype i = 0; i < m_segments.size(); ++i) {
        const MediaCompositionSegment segment = m_segments[i];
        if (segment.target.start >= time)
            return i;
        if (time < segment.target.end()) {
            MediaCompositionSegment first = segment;
            MediaCompositionSegment second = segment;
            first.target = MediaTimeRange::fromStartEnd(segment.target.start, time);
            second.target = MediaTimeRange::fromStartEnd(time, segment.target.end());
            if (!segment.isEmpty()) {
                // Both halves use the same cut, so no source time is lost or played twice even
                // when it was rounded.
                const MediaTime cut = segment.sourceTime(time);
                first.source = MediaTimeRange::fromStartEnd(segment.source.start, cut);
                second.source = MediaTimeRange::fromStartEnd(cut, segment.source.end());
            }
            m_segments[i] = first;
            m_segments.insert(i + 1, second);
            return i + 1;
        }
    }
    return m_segments.size();
}

// Moves targets only. Until the caller inserts or removes the matching length, the list has a hole
// or an overlap.
void MediaCompositionTrack::shift(qsizetype from, MediaTime by)
{
    for (qsizetype i = from; i < m_segments.size(); ++i)
        m_segments[i].target.start = m_segments[i].target.start + by;
}

void MediaCompositionTrack::mergeEmpty()
{
    // Going backwards keeps the indices still to visit valid after a removal, and runs collapse
    // fully: lengths 10, 20 and 30 become 10 and 50, then 60.
    for (qsizetype i = m_segments.size() - 1; i > 0; --i) {
        if (m_segments[i].isEmpty() && m_segments[i - 1].isEmpty()) {
            m_segments[i - 1].target.duration = m_segments[i - 1].target.duration + m_segments[i].target.duration;
            m_segments.removeAt(i);
        }
    }
}

void MediaCompositionTrack::insertTimeRange(const MediaTimeRange& source, const QString& path, int sourceTrack,
                                            MediaTime at)
{
    // All checks come before the first change to the list, so a refused insertion leaves the track
    // as it was.
    if (source.start.value < 0 || source.duration.value < 0 || at.value < 0 || path.isEmpty())
        refuse(path);
    const MediaAssetInfo info = MediaAsset::probe(path);
    const QList<MediaTrackInfo> tracks = m_kind == MediaTrackKind::audio ? info.audioTracks() : info.videoTracks();
    if (sourceTrack < 0 || sourceTrack >= tracks.size())
        refuse(path);
    const MediaTrackInfo& track = tracks[sourceTrack];
    // Falls back to the file's duration when the track has none; if neither is known, the start is
    // not checked. Only the start is tested, so a range may run past the track's end.
    const double trackEnd = track.duration > 0 ? track.end() : info.duration;
    if (trackEnd > 0 && source.start.seconds() >= trackEnd)
        refuse(path);
    if (source.duration.value == 0)
        return;

    const MediaTime trackEndTime = end();
    if (at > trackEndTime)
        m_segments.append(emptySegment(trackEndTime, at));
    // Inserting 30 at 40 into a segment of 0 to 100 splits it at 40, moves the second half to 70
    // to 130 and leaves 40 to 70 for the new segment.
    const qsizetype index = splitAt(at);
    shift(index, source.duration);
    MediaCompositionSegment segment;
    segment.target = {at, source.duration};
    segment.source = source;
    segment.path = path;
    segment.sourceTrack = sourceTrack;
    m_segments.insert(index, segment);
}

void MediaCompositionTrack::insertTimeRange(const MediaTimeRange& range, const MediaCompositionTrack& source,
                                            MediaTime at)
{
    if (source.m_kind != m_kind || range.start.value < 0 || range.duration.value < 0 || at.value < 0)
        throw MediaError(QStringLiteral("A track could not be added to the composition."));
    if (range.duration.value == 0)
        return;
    // Working on a copy allows the source to be this same track.
    MediaCompositionTrack part = source;
    // The tail goes first, because removing the head shifts everything and range.end() would then
    // point at the wrong place.
    part.removeTimeRange(MediaTimeRange::fromStartEnd(range.end(), std::max(range.end(), part.end())));
    part.removeTimeRange(MediaTimeRange::fromStartEnd(MediaTime{}, range.start));
    // Pads the part to the full range, so that it fills the space opened below exactly: taking 80
    // to 130 from a track ending at 100 leaves 20 of content and adds 30 of empty time.
    part.insertEmptyTimeRange(MediaTimeRange::fromStartEnd(part.end(), range.duration));

    const MediaTime trackEnd = end();
    if (at > trackEnd)
        m_segments.append(emptySegment(trackEnd, at));
    const qsizetype index = splitAt(at);
    shift(index, range.duration);
    for (qsizetype i = 0; i < part.m_segments.size(); ++i) {
        MediaCompositionSegment segment = part.m_segments[i];
        segment.target.start = segment.target.start + at;
        m_segments.insert(index + i, segment);
    }
    mergeEmpty();
}

void MediaCompositionTrack::insertEmptyTimeRange(const MediaTimeRange& range)
{
    if (range.isEmpty() || range.start.value < 0)
        return;
    const MediaTime trackEnd = end();
    if (range.start >= trackEnd) {
        // Starts at the track's end and not at the range's start, so no hole is left: a track
        // ending at 100 given 150 to 170 gets an empty segment from 100 to 170.
        m_segments.append(emptySegment(trackEnd, range.end()));
    } else {
        const qsizetype index = splitAt(range.start);
        shift(index, range.duration);
        m_segments.insert(index, emptySegment(range.start, range.end()));
    }
    mergeEmpty();
}

void MediaCompositionTrack::removeTimeRange(const MediaTimeRange& range)
{
    const MediaTimeRange cut = range.intersection(timeRange());
    if (cut.isEmpty())
        return;
    const qsizetype first = splitAt(cut.start);
    // Split after the start, since this split only adds segments behind first. Cutting 30 to 50
    // from a single segment of 0 to 100 gives first 1 and last 2, and the rest moves to 30 to 80.
    const qsizetype last = splitAt(cut.end());
    m_segments.remove(first, last - first);
    shift(first, MediaTime{} - cut.duration);
    // Removing media from between two empty segments makes them neighbours.
    mergeEmpty();
}

void MediaCompositionTrack::scaleTimeRange(const MediaTimeRange& range, MediaTime toDuration)
{
    if (range.isEmpty() || toDuration.value < 0 || range.start.value < 0)
        return;
    const MediaTimeRange part = range.intersection(timeRange());
    if (part.isEmpty())
        return;
    const qint64 from = range.start.value;
    const auto scaled = [&](MediaTime t) {
        // The ratio is that of the whole range, even where the track ends inside it: scaling 100
        // to 200 down to 50 moves a track end at 160 to 130.
        return MediaTime{from + scaledNearest(t.value - from, toDuration.value, range.duration.value)};
    };
    const qsizetype first = splitAt(part.start);
    const qsizetype last = splitAt(part.end());
    const MediaTime newEnd = scaled(part.end());
    for (qsizetype i = first; i < last; ++i) {
        MediaCompositionSegment& segment = m_segments[i];
        // Only targets change, so the same source plays faster or slower. Neighbours round their
        // shared boundary to the same value and still meet.
        segment.target = MediaTimeRange::fromStartEnd(scaled(segment.target.start), scaled(segment.target.end()));
    }
    shift(last, newEnd - part.end());
    // Segments rounded to nothing are dropped, and with a new duration of 0 that is the whole
    // range. This has to follow the shift, which relies on last still being the right index.
    m_segments.removeIf([](const MediaCompositionSegment& s) { return s.target.duration.value <= 0; });
    mergeEmpty();
}
