#pragma once

#include "model/VideoAudioClip.h"
#include "model/VideoClip.h"
#include "model/VideoDesign.h"
#include "model/VideoTrackKind.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QUuid>

#include <optional>

// What the clip pages show for a clip, a project and the editor's state: the rows that come and
// go, and the texts that follow the values. The pages read these and hold no rule of their own.
namespace ClipInspectorRows {

// The speed row's button: "100% · 4.00s".
QString speedText(double speed, double duration);
// A freeze frame in place of the speed row: "Freeze frame · 2.00s", the length in the locale.
QString freezeText(double duration, const QLocale& locale = QLocale());
// "Separate existing audio": while the clip's sound is on and not known to be absent.
bool separateAudioShown(const VideoClip& clip);
// The "Clip controls" half: Effects only for "Effects", Edit for any other text.
bool effectsHalfShown(const QString& inspectorPage);
// "Existing project color": unless brightness, contrast and saturation are 0, 1 and 1.
bool projectColorShown(const VideoDesign& design);
// The source cannot be found.
bool sourceMissing(const VideoMediaReference& source);
// The audio clip the video clip's companionAudioID names, the first one.
std::optional<VideoAudioClip> companionAudio(const VideoDesign& design, const VideoClip& clip);

// The framing reset button and the note under it, by whether the output's platform is unlinked.
struct FramingReset {
    QString label;
    QString note;
    bool operator==(const FramingReset&) const = default;
};
FramingReset framingReset(const VideoDesign& design, const std::optional<QString>& profileID);

// A track picker's entry.
struct TrackChoice {
    QString name;
    QUuid id;
    bool operator==(const TrackChoice&) const = default;
};
// The tracks of the kind, in project order.
QList<TrackChoice> trackChoices(const VideoDesign& design, VideoTrackKind kind);

} // namespace ClipInspectorRows
