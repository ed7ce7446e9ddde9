#pragma once

#include "render/planner/VideoRenderPlan.h"

#include "model/VideoDesign.h"
#include "model/VideoOutputProfile.h"

#include "platform/media/MediaPlayer.h"

#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <stop_token>

class MediaDecodedFrameBroker;
class MediaPlayerItem;

// Where the editor's previews get their render plans; the real one runs the render planner on the
// thread pool. GUI thread.
class VideoPreviewPlanner {
public:
    virtual ~VideoPreviewPlanner() = default;

    // The plan of one output; a requested stop throws CancellationError.
    virtual QCoro::Task<VideoRenderPlan> prepare(VideoDesign design, VideoOutputProfile profile, QString directory,
                                                 bool fullQuality, bool includeOverlays, std::stop_token stop) = 0;
    // The paths of the project's media that cannot be found.
    virtual QSet<QString> offlineSources(const VideoDesign& design) = 0;

    static std::shared_ptr<VideoPreviewPlanner> renderer();

    // The shorter side, in source pixels, that the frames of the composition's clips need at the
    // largest they are drawn on its canvas (fit or fill, zoom, framing keys, corner distortion
    // and scale); 0 without clips.
    static int sourceShortEdge(const MediaVideoComposition& composition);
    // Makes `items` decode their sources through one frame broker (one of theirs, else a new one)
    // with each frame reduced once to the largest short edge any of them needs, so that previews
    // of the same footage decode and reduce it once, at least to `shortEdge` (a composition
    // about to be set). Each takes it at its player's next start.
    static void shareSourceDecoding(const QList<std::shared_ptr<MediaPlayerItem>>& items, int shortEdge = 0);
    // The items of `players` (none for a player without one).
    static QList<std::shared_ptr<MediaPlayerItem>> items(const QList<std::shared_ptr<MediaPlayer>>& players);
    // The previews' broker, one for every preview while any holds it: frame threads enough for
    // 2160p footage, the interface and the compositors keeping cores of their own; pictures no
    // preview shows are left out.
    static std::shared_ptr<MediaDecodedFrameBroker> previewFrameBroker();
};
