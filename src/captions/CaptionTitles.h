#pragma once

#include "captions/CaptionCue.h"

#include "model/CaptionStyle.h"

#include "base/UuidSource.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

struct VideoDesign;

// Caption titles made from timed cues.
namespace CaptionTitles {

// Adds one caption title per usable cue (finite, 0 ≤ start < end, text not blank), all sharing a new
// caption sequence, on the target title track or on a new "Captions" track scoped to the profile's
// editing destinations. Words are timed words in timeline seconds; each caption keeps those that
// fall in its span. Returns the first new title's id, or none when nothing was added (the project
// is then unchanged, also for a target track that does not exist).
std::optional<QUuid> addCaptionCues(VideoDesign& design, const QList<CaptionCue>& cues,
                                    const std::optional<QString>& profileID, CaptionStyle style,
                                    const QList<CaptionCue>& words, const std::optional<QUuid>& source,
                                    const std::optional<QString>& targetTrack, UuidSource& uuids = UuidSource::system());

} // namespace CaptionTitles
