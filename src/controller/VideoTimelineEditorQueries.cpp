/*
 * Derives lists, ids and times from a project or selection passed in, and changes neither. Track
 * keys go both ways: trackKey() writes the text that mediaTrackID() reads back. cutTarget()
 * searches the sorted list that cutPoints() builds afresh on each call, so it follows the project
 * as it is now.
 */
#include "controller/VideoTimelineEditorQueries.h"

#include "model/VideoDesign.h"

#include "base/Numeric.h"
#include "base/StoredJson.h"

#include <QRegularExpression>

#include <algorithm>

namespace VideoTimelineEditorQueries {

QString trackKey(const QUuid& trackID)
{
    return StoredJson::uuidText(trackID);
}

std::optional<QUuid> mediaTrackID(const QString& key)
{
    // The whole text must match, so the key "graphics" gives none, and so does an id in braces,
    // which QUuid::fromString alone would accept.
    static const QRegularExpression form(QStringLiteral(
        "\\A[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\z"));
    if (!form.match(key).hasMatch())
        return std::nullopt;
    return QUuid::fromString(key);
}

QList<QString> trackOrder(const VideoDesign& design, const std::optional<QString>& profileID)
{
    QList<QString> keys;
    if (profileID) {
        for (const TitleTimelineLane& lane : design.compactTitleLanes(profileID))
            keys.append(lane.id);
    }
    if (!design.graphics.isEmpty() || design.graphicsTrackEffects)
        keys.append(QStringLiteral("graphics"));
    for (auto track = design.tracks.crbegin(); track != design.tracks.crend(); ++track) {
        if (track->kind == VideoTrackKind::video)
            keys.append(trackKey(track->id));
    }
    for (const VideoTimelineTrack& track : design.tracks) {
        if (track.kind == VideoTrackKind::audio)
            keys.append(trackKey(track.id));
    }
    return keys;
}

std::optional<QUuid> titleID(const std::optional<VideoTimelineSelection>& selection)
{
    if (selection && selection->kind == VideoTimelineSelection::Kind::title)
        return selection->id;
    return std::nullopt;
}

std::optional<CreatorMotionItem> selectedMotionItem(const std::optional<VideoTimelineSelection>& selection)
{
    return selection ? CreatorMotionItem::from(*selection) : std::nullopt;
}

bool hasContent(const VideoDesign& design)
{
    return !design.clips.isEmpty() || !design.graphics.isEmpty() || !design.titles.isEmpty()
        || !design.audio.isEmpty();
}

QList<double> cutPoints(const VideoDesign& design)
{
    QList<double> points{0, design.duration()};
    for (const VideoClip& clip : design.clips)
        points << clip.position << clip.position + clip.duration();
    for (const VideoAudioClip& sound : design.audio)
        points << sound.position << sound.position + sound.duration();
    for (const VideoTitle& title : design.titles)
        points << title.start << title.end;
    for (const VideoGraphic& graphic : design.graphics)
        points << graphic.start << graphic.end;
    std::sort(points.begin(), points.end());
    // std::unique drops only neighbours, so the sort must come first. It compares exactly: two
    // ends that differ by a rounding error both stay.
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

std::optional<double> cutTarget(const VideoDesign& design, double position, int n)
{
    // Only the sign of n counts, and 0 searches forward. With points 0, 2 and 5 and the position
    // 2.0005, forward gives 5 and back gives 0, because 2 lies within the tolerance both ways.
    constexpr double tolerance = 0.001;
    const QList<double> points = cutPoints(design);
    if (n < 0) {
        for (auto point = points.crbegin(); point != points.crend(); ++point) {
            if (*point < position - tolerance)
                return *point;
        }
        return std::nullopt;
    }
    for (double point : points) {
        if (point > position + tolerance)
            return point;
    }
    return std::nullopt;
}

double stepTarget(double position, double fps, int n)
{
    // Snaps first, then steps: 1.02 s at 25 fps is frame 25.5, which rounds to 26, so n = 1 gives
    // 1.08 s. fps must not be zero, and the result is not limited to the project's length.
    return n / fps + Numeric::roundHalfAwayFromZero(position * fps) / fps;
}

std::optional<QUuid> framingClip(const VideoDesign& design, double playhead)
{
    for (auto clip = design.clips.crbegin(); clip != design.clips.crend(); ++clip) {
        // The end is exclusive: where one clip ends at 4 s and the next starts there, a playhead
        // at 4 s matches only the second.
        if (clip->position <= playhead && playhead < clip->position + clip->duration())
            return clip->id;
    }
    if (design.clips.isEmpty())
        return std::nullopt;
    return design.clips.first().id;
}

} // namespace VideoTimelineEditorQueries
