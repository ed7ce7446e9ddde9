#pragma once

#include "model/VideoDesign.h"

#include <QUuid>

#include <optional>

// Small projects for timeline engine tests: ids are QUuid(n, 0, ...) so tests can name elements by number.
namespace TimelineTestProject {

inline QUuid uid(int n)
{
    return QUuid(quint32(n), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// A clip playing in...out of a 60 s source at the position on the primary video track.
inline VideoClip clip(int n, double position, double in, double out)
{
    VideoClip clip;
    clip.id = uid(n);
    clip.source.path = QStringLiteral("/media/take-%1.mov").arg(n);
    clip.sourceDuration = 60;
    clip.inPoint = in;
    clip.outPoint = out;
    clip.position = position;
    return clip;
}

// A clip of the given length starting at its source's 0.
inline VideoClip clip(int n, double position, double duration)
{
    return clip(n, position, 0, duration);
}

inline VideoAudioClip sound(int n, double position, double in, double out)
{
    VideoAudioClip sound;
    sound.id = uid(n);
    sound.source.path = QStringLiteral("/media/sound-%1.wav").arg(n);
    sound.sourceDuration = 60;
    sound.inPoint = in;
    sound.outPoint = out;
    sound.position = position;
    return sound;
}

inline VideoTitle title(int n, double start, double end)
{
    VideoTitle title;
    title.id = uid(n);
    title.start = start;
    title.end = end;
    return title;
}

inline VideoGraphic graphic(int n, double start, double end)
{
    VideoGraphic graphic;
    graphic.id = uid(n);
    graphic.start = start;
    graphic.end = end;
    return graphic;
}

// The title on the lane, linked as a piece of the group when one is given.
inline VideoTitle onLane(VideoTitle title, const QString& lane, std::optional<QUuid> pieces = std::nullopt)
{
    title.titleTrackID = lane;
    title.pieceLinkID = pieces;
    return title;
}

// Points the clip and the audio clip at each other and sets both link flags.
inline void pair(VideoClip& clip, VideoAudioClip& sound, bool linked = true)
{
    clip.companionAudioID = sound.id;
    sound.companionVideoID = clip.id;
    clip.linkedAV = linked;
    sound.linkedAV = linked;
}

} // namespace TimelineTestProject
