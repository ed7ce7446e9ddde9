#pragma once

#include "hooks/CreatorHookResult.h"

#include "captions/CaptionCue.h"

#include "model/CreatorHook.h"
#include "model/VideoMediaReference.h"
#include "model/VideoTimelineSelection.h"

#include "base/UuidSource.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <optional>
#include <stop_token>

class VideoFrameInstruction;
struct ClipCaptionSource;
struct VideoDesign;
struct VideoFrameSourceRequest;

// The project's generated opening scene: finding it, recording it and building it.
namespace CreatorHooks {

// Tracks and title tracks whose name begins with this belong to a hook.
inline constexpr char16_t trackPrefix[] = u"Hook \u00B7 ";

// The clips and titles of the project's hook that still exist: by the record when there is one,
// else by their track. Audio clips and graphics never belong to a hook.
QSet<VideoTimelineSelection> existingItems(const VideoDesign& design);

// At least one layer of a hook is still in the project.
bool hasHook(const VideoDesign& design);

// Why a second hook is not built.
QString existingMessage();

// Replaces the design's hook record with the kind and the video and title items; audio clips and
// graphics are ignored.
void registerHook(CreatorHook kind, const QSet<VideoTimelineSelection>& items, VideoDesign& design);

// Builds a Replace Background or Freeze-frame scene from the source clip into a copy of the design:
// a background clip, a cut-out artist clip and, unless the headline is blank, a headline title, from
// `at` for the hook's length. A profile id of none stands for the shared edit.
// Throws VideoEditorError with the first failed check.
CreatorHookResult scene(CreatorHook kind, const QUuid& sourceID, double at, double duration,
                        const VideoMediaReference& background, double backgroundDuration, const QString& headline,
                        const std::optional<QString>& profileID, const VideoDesign& design,
                        UuidSource& uuids = UuidSource::system());

// Builds a Big Words hook: the transcribed words (seconds from the section's start) as Word Pop
// captions of up to four words on a title track of their own, restyled large. Adds no video layer.
// Throws VideoEditorError with the first failed check.
CreatorHookResult bigWords(const QList<CaptionCue>& words, const ClipCaptionSource& source,
                           const std::optional<QString>& profileID, const VideoDesign& design,
                           UuidSource& uuids = UuidSource::system());

// One frame of a built hook at timeline `time` as it will export in the output matching
// `profileID`: 8-bit premultiplied, at most 640 pixels on its longer side. Planning uses the
// directory's caches and stops on `stop`; the frame, once planned, is always drawn to its end.
// Throws VideoEditorError, or the planner's and compositor's errors unchanged.
QCoro::Task<QImage> preview(CreatorHookResult result, std::optional<QString> profileID, double time,
                            QString directory, std::stop_token stop = {});

// The source frames a preview decodes for one slice at `time`, by layer track: each layer drawn
// from a clip of the design, at that clip's source time; none for RED or fixed-image layers.
QMap<qint32, VideoFrameSourceRequest> previewRequests(const VideoFrameInstruction& slice, const VideoDesign& design,
                                                      double time);

// What the artist still has to do before a hook can be previewed, or none when nothing is missing.
std::optional<QString> requirement(CreatorHook kind, const VideoDesign& design, const std::optional<QUuid>& clipID,
                                   double at, bool hasBackground, bool loadingLanguages, bool speechAvailable,
                                   bool hasLanguages);

// The text of a prepared hook's titles by start time, joined by single spaces; empty without one.
QString detectedWords(const std::optional<CreatorHookResult>& result);

} // namespace CreatorHooks
