/*
 * Runs the planning passes in order and answers questions about media files: which are offline,
 * where a clip's sound is read from and how long a file lasts. One work value carries the state
 * from pass to pass, and an error thrown by a pass ends the plan.
 */
#include "VideoRenderWork.h"
#include "VideoRenderer.h"

#include "red/NativeREDMedia.h"

#include "model/REDRawSettings.h"
#include "model/VideoEditorError.h"
#include "model/VideoMediaReference.h"

#include "platform/media/MediaAsset.h"


#include <cmath>

namespace VideoRenderer {

VideoRenderPlan prepare(const VideoDesign& design, const VideoOutputProfile& profile, const QString& directory,
                        bool fullQuality, bool includeOverlays, std::stop_token stop)
{
    VideoRenderWork work = VideoRenderWork::begin(design, profile, directory, fullQuality, includeOverlays, stop);
    // The order matters: the buses are built from segments that both the clip pass and the audio
    // pass collect, and the finishing stretch needs the final lanes.
    addClips(work);
    addAudioClips(work);
    addBuses(work);
    return finish(work);
}

QSet<QString> offlineSources(const VideoDesign& design)
{
    // The pointers refer into the caller's design, which must stay unchanged until the loop below
    // has resolved them.
    QList<const VideoMediaReference*> references;
    for (const VideoClip& clip : design.clips)
        references.append(&clip.source);
    for (const VideoAudioClip& clip : design.audio)
        references.append(&clip.source);
    for (const VideoGraphic& graphic : design.graphics) {
        if (graphic.source)
            references.append(&*graphic.source);
        if (graphic.variants) {
            for (const VideoGraphic& variant : *graphic.variants) {
                if (variant.source)
                    references.append(&*variant.source);
            }
        }
    }
    QSet<QString> offline;
    for (const VideoMediaReference* reference : std::as_const(references)) {
        // Resolving reports a missing file by throwing, so the exception is the answer here and
        // not a failure. Media used several times enters the set once, by its path.
        try {
            reference->resolve();
        } catch (const std::exception&) {
            offline.insert(reference->path);
        }
    }
    return offline;
}

QUrl sourceURL(const VideoMediaReference& reference, const REDRawSettings& raw, const QString& directory,
               bool /*fullQuality*/, std::stop_token stop)
{
    const QUrl resolved = reference.resolve();
    if (!reference.isRED())
        return resolved;
    // Refused before the RED file is opened, so an unsupported output space costs no decoding or
    // extraction.
    if (raw.output != REDOutputSpace::rec709)
        throw VideoEditorError(QStringLiteral("Choose Rec.709 for this RED clip before preview or export. Log and "
                                              "sRGB delivery are not supported by this editor yet."));
    return NativeREDMedia::open(resolved, stop)->writeAudio(directory, stop);
}

double duration(const QUrl& file)
{
    const double seconds = MediaAsset::probe(file.toLocalFile()).duration;
    if (!std::isfinite(seconds) || seconds <= 0)
        throw VideoEditorError(QStringLiteral("The media has no readable duration."));
    return seconds;
}

} // namespace VideoRenderer
