#pragma once

#include "model/CreatorMotionItem.h"
#include "model/VideoTimelineSelection.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

struct VideoDesign;

// What the editor screen reads off a project and its selection, without any editor state.
namespace VideoTimelineEditorQueries {

// A media track's key: the upper-case text of its id, without braces.
QString trackKey(const QUuid& trackID);
// The media track id a key names, read in either case; none for any other text.
std::optional<QUuid> mediaTrackID(const QString& key);

// Every track header's key as the timeline shows them, top to bottom: the collapsed title lanes of
// the output (none without one), "graphics" when the project has graphics or graphics-track
// effects, the video tracks from the last in the project to the first, then the audio tracks.
QList<QString> trackOrder(const VideoDesign& design, const std::optional<QString>& profileID);

// The selection's id when it is a title.
std::optional<QUuid> titleID(const std::optional<VideoTimelineSelection>& selection);
// The selection as a moving element; none for an audio clip or no selection.
std::optional<CreatorMotionItem> selectedMotionItem(const std::optional<VideoTimelineSelection>& selection);

// The project holds a clip, audio clip, title or graphic; tracks alone do not count.
bool hasContent(const VideoDesign& design);

// 0, the project's length and both ends of every clip, audio clip, title and graphic, each
// distinct value once, ascending.
QList<double> cutPoints(const VideoDesign& design);
// The cut point before (n < 0) or after the position, skipping points within 1 ms of it.
std::optional<double> cutTarget(const VideoDesign& design, double position, int n);
// n frames from the frame boundary nearest the position.
double stepTarget(double position, double fps, int n);

// The clip to frame: the last in the list under the playhead, else the first clip; none without clips.
std::optional<QUuid> framingClip(const VideoDesign& design, double playhead);

} // namespace VideoTimelineEditorQueries
