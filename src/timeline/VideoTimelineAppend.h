#pragma once

#include "model/VideoClip.h"

#include "base/UuidSource.h"

#include <QUuid>

#include <optional>

struct VideoDesign;

// Placing new footage and giving a clip's embedded sound an audio clip of its own. Nothing throws;
// a refusal returns nothing and leaves the project as it was.
namespace VideoTimelineEditing {

// Adds the clip at the end of the video track (else the first video track, made as "Video 1" when
// the project has none). Only clips of that track count for its end.
void appendClip(VideoClip clip, const std::optional<QUuid>& trackID, VideoDesign& design,
                UuidSource& uuids = UuidSource::system());

// Gives the clip's sound a new audio clip on a new audio track named after the clip's track, carrying
// the track's mix and the project's source gain; the two name each other, unlinked, and the clip
// stops playing its sound. Refused when the clip's sound is off or known absent, when it already
// has a companion or has no length.
std::optional<QUuid> detachAudio(const QUuid& clipID, VideoDesign& design, UuidSource& uuids = UuidSource::system());

// The clip's audio clip: an existing companion (the clip's own sound switched off), else a detached
// one placed on the audio track of another clip of the same video track when there is one (whose mix
// must still equal the video track's when the legacy mix is kept). Without the legacy mix the sound
// plays at gain 1 on a neutral track. Captions of the clip go to the new audio clip; the pair is
// linked as asked.
std::optional<QUuid> separateAudio(const QUuid& clipID, bool linked, bool preserveLegacyMix, VideoDesign& design,
                                   UuidSource& uuids = UuidSource::system());

// Separates, linked and keeping the legacy mix, every clip still playing sound known to exist.
// The number of clips handled.
int separateKnownAudio(VideoDesign& design, UuidSource& uuids = UuidSource::system());

} // namespace VideoTimelineEditing
