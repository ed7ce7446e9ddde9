#pragma once

#include "render/planner/VideoRenderPlan.h"

#include "platform/media/MediaWriterInput.h"

#include <QUrl>

#include <functional>
#include <memory>
#include <stop_token>

// Writes one full-quality render plan into one MPEG-4 file: H.264 High video whose every frame the
// plan's compositor draws (read as YUV 4:2:0 BT.709 and encoded as it is), and AAC audio mixed from
// the plan's audio segments (encoded once for every plan of the run that shares it, on a thread of
// its own, and carried as it is). The two sides feed the writer from the per-run serial queues
// "com.vellumtide.encode.video" and "com.vellumtide.encode.audio" while decoding and composing run
// ahead in the reader's pipeline; the file is completed on the global thread pool once both sides
// are done. One run per job. The job never deletes or renames a file: the caller removes the
// target when run throws.
class VideoEncodeJob {
public:
    VideoEncodeJob();
    // Releases what the job holds without cancelling anything, and waits until the work that a
    // finished run left on its threads is gone (unless called from a progress call).
    ~VideoEncodeJob();
    VideoEncodeJob(const VideoEncodeJob&) = delete;
    VideoEncodeJob& operator=(const VideoEncodeJob&) = delete;

    // Writes `plan` to the local file `url` and returns once the file is complete. Blocks until
    // the first outcome; throws the first failure (a VideoEditorError sentence, the media layer's
    // or the compositor's sentence) and CancellationError after cancel() or a stop request on
    // `stop`. `progress` gets fractions of at most 0.99 on the video queue after each frame and
    // one 1.0 once the file is complete, before run returns.
    void run(const VideoRenderPlan& plan, const QUrl& url, std::function<void(double)> progress,
             std::stop_token stop = {});
    // From any thread at any time: stops the reading and the writing; the run throws
    // CancellationError unless it had already ended.
    void cancel();

    // The file's track settings for a profile, encoded alone or beside `sideBySide` − 1 others.
    // Alone, the encoder takes 1.5 frame threads per core; side by side, each takes one per core:
    // the machine stays as busy and every thread fewer holds fewer frames.
    static MediaVideoTrackSettings videoSettings(const VideoProfileSettings& settings, int sideBySide = 1);
    static MediaAudioTrackSettings audioSettings();

private:
    struct State;
    struct Run;
    std::shared_ptr<State> d;
};
