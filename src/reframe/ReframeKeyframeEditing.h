#pragma once

#include "model/ReframeKeyframe.h"
#include "model/VideoClip.h"
#include "model/VideoFraming.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// The framing keyframe editor's rules over one clip's framing. Each edit returns the whole new
// framing (or nothing when it does not apply); keys outside the clip's in ... out are never touched.
namespace ReframeKeyframeEditing {

// The keys from the clip's in point to its out point, both included, in stored order.
QList<ReframeKeyframe> keysInClip(const VideoFraming& framing, const VideoClip& clip);
// The listed key with that id.
std::optional<ReframeKeyframe> selectedKey(const VideoFraming& framing, const VideoClip& clip,
                                           const std::optional<QUuid>& selected);

// "Framing keyframes · N".
QString sectionTitle(const VideoFraming& framing, const VideoClip& clip);
// Seconds from the clip's start on the timeline: (time - in) / speed.
double timeInClip(const ReframeKeyframe& key, const VideoClip& clip);
// "2.00s".
QString keyLabel(const ReframeKeyframe& key, const VideoClip& clip);
// The timeline time that shows the key: position + time in clip.
double seekTime(const ReframeKeyframe& key, const VideoClip& clip);

VideoFraming settingFollowing(const VideoFraming& framing, bool following);

struct Added {
    VideoFraming framing;
    ReframeKeyframe key;
};
// A key with what the clip shows at the playhead (clamped to in ... out): its position, pan and
// rotation, its zoom relative to the framing's own; following turns on.
Added addingAtPlayhead(const VideoFraming& framing, const VideoClip& clip, double timelineTime, const QUuid& id);

// Removes the stored keys with that id; following stays as it was.
VideoFraming deleting(const VideoFraming& framing, const QUuid& id);

// The selected key moved to in + value × speed, clamped to in ... out; nothing when the value is
// not finite or no listed key is selected.
std::optional<VideoFraming> movingTime(const VideoFraming& framing, const VideoClip& clip,
                                       const std::optional<QUuid>& selected, double value);

enum class KeyValue { x, y, zoom };
// The selected key with a new position across, down or zoom.
std::optional<VideoFraming> settingValue(const VideoFraming& framing, const VideoClip& clip,
                                         const std::optional<QUuid>& selected, KeyValue which, double value);
std::optional<VideoFraming> settingHold(const VideoFraming& framing, const VideoClip& clip,
                                        const std::optional<QUuid>& selected, bool hold);

} // namespace ReframeKeyframeEditing
