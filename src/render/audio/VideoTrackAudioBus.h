#pragma once

#include "render/planner/VideoAudioRenderSegment.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <stop_token>

// Renders a track's (or the master's) audio segments into one continuous 48 kHz stereo float WAV
// file spanning the whole timeline, cached in the render directory's "AudioBusCache" as
// "Bus-<digest>.wav" under the SHA-256 of a key text listing everything the samples depend on.
// The file holds exactly the mixer's frame count, frame 0 being timeline time 0: the unclamped sum
// at master gain 1. Blocks the calling thread.
namespace VideoTrackAudioBus {

inline const QString cacheFolderName = QStringLiteral("AudioBusCache");

// Answers the bus file, rendering it unless a valid one of the same key is in place. A requested
// stop throws CancellationError and leaves no temporary file; other failures pass on unchanged.
QUrl prepare(const QList<VideoAudioRenderSegment>& segments, double duration, const QString& directory,
             std::stop_token stop = {});

// For tests: called on the rendering thread after each block is written to the temporary file,
// with that file's path; an empty function for none. Set only while no bus renders.
void setBlockObserver(std::function<void(const QString& temporary)> observer);

} // namespace VideoTrackAudioBus
