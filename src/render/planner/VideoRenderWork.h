#pragma once

#include "VideoAudioRenderSegment.h"
#include "VideoPreviewMix.h"
#include "VideoRenderPlan.h"

#include "render/compositor/VideoFrameLayer.h"

#include "model/VideoAudioEffects.h"
#include "model/VideoDesign.h"
#include "model/VideoOutputProfile.h"
#include "model/VideoProfileSettings.h"

#include "platform/media/MediaAudioMix.h"
#include "platform/media/MediaComposition.h"
#include "platform/media/MediaTimeRange.h"

#include "base/Geometry.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <utility>

class NativeREDSource;
struct MediaAssetInfo;

// One drawn clip of the plan: its timeline span, its drawing order and the clip's index.
struct VideoRenderLayerEntry {
    double start = 0;
    double end = 0;
    int order = 0;
    int index = 0;
    VideoFrameLayer layer;
};

// The working state of one plan: the checked working copy of the project, the output it is
// planned for, and what the passes over clips and audio add before the plan is finished.
struct VideoRenderWork {
    VideoDesign design; // the working copy: offline media left out in previews
    VideoOutputProfile profile;
    QString directory; // the render directory
    bool fullQuality = false;
    bool includeOverlays = false;
    std::stop_token stop;

    double duration = 0;    // the project's length, taken before anything was left out
    QSet<QString> offline;  // paths of media that cannot be resolved; empty in full quality
    bool masterActive = false;
    bool renderOffline = false; // every span pre-rendered and recorded as an export segment
    VideoProfileSettings settings;
    Geometry::Size outputSize;
    Geometry::Size canvasSize;

    std::shared_ptr<MediaComposition> composition = MediaComposition::create();
    QList<MediaAudioMixInputParameters> parameters;
    VideoAudioLanes lanes;
    QList<VideoAudioRenderSegment> segments;
    QMap<QUuid, QList<VideoAudioRenderSegment>> trackSegments; // tracks whose bus runs plug-ins
    QList<VideoRenderLayerEntry> layerEntries;
    std::set<double> cutTimes;
    bool placedClip = false; // the clip pass placed a clip of the output
    std::optional<qint32> clockTrackID;
    QList<std::pair<double, double>> voiceSpans; // (start, end) timeline seconds of audible voice-overs

    // Taken in previews after the track buses, before a master bus replaces the lanes.
    std::shared_ptr<const MediaComposition> channels; // null in full quality
    QList<MediaAudioMixInputParameters> channelParameters;
    VideoAudioLanes channelLanes;

    // The entry of a plan: the offline set, the working copy, every check before media is opened
    // (profile, project, tracks, titles, graphics, master), the output and canvas sizes, and an
    // empty working state. Throws the first failed check's error.
    static VideoRenderWork begin(const VideoDesign& design, const VideoOutputProfile& profile,
                                 const QString& directory, bool fullQuality, bool includeOverlays,
                                 std::stop_token stop = {});
};

namespace VideoRenderer {

// The folder inside the render directory where placed spans are pre-rendered.
inline const QString audioCacheFolderName = QStringLiteral("Audio-cache");

// Places `length` seconds of the file from `sourceStart` at timeline `position` on a new audio
// track of `composition`, with volume ramps of its gain (at most 1), fades and ducking added to
// `parameters`. A span that needs processing (renderOffline, a balance, gain above 1 or an active
// stage) is first rendered with the balance, the gain above 1 and the stages; with renderOffline
// it is also recorded in `segments`. A length of 0 or less adds nothing. Blocks.
void addAudio(const QUrl& url, double sourceStart, double length, double position, double gain, double pan,
              double fadeIn, double fadeOut, const QList<std::pair<double, double>>& voices,
              const QList<VideoAudioEffects>& effects, MediaComposition& composition,
              QList<MediaAudioMixInputParameters>& parameters, QList<VideoAudioRenderSegment>& segments,
              bool renderOffline, const QString& directory, std::stop_token stop = {});

// A video clip's own sound, added to the plan directly or, on a track whose bus runs plug-ins, to
// that track's bus segments. `track` is the clip's looked-up track, `videoSource` the file its
// frames come from, `red` its open RED clip, `sourceRange` its trim within the media. Blocks.
void addClipAudio(VideoRenderWork& work, const VideoClip& clip, const VideoTimelineTrack& track,
                  const QUrl& videoSource, const std::shared_ptr<NativeREDSource>& red,
                  const MediaTimeRange& sourceRange);

// The first audio track's span in the file; a track without a duration of its own lasts to the
// end of the file. The file must have an audio track.
MediaTimeRange firstAudioRange(const MediaAssetInfo& info);

// The trimmed range of media `mediaDuration` seconds long: absent unless both points are finite,
// 0 <= inPoint < outPoint <= mediaDuration + 0.05 and something is left once the out point is cut
// to the media's end.
std::optional<MediaTimeRange> trimmedRange(double inPoint, double outPoint, double mediaDuration);

// The clip pass: every video clip of the output checked, its video placed on the composition or
// read from a RED clip or a still picture, its cut times and layer entry recorded and its own
// sound added. Throws the first failure unchanged. Blocks.
void addClips(VideoRenderWork& work);

// The voice-over spans that duck music, then every audio clip placed or collected for its
// track's bus. Throws the first failure unchanged. Blocks.
void addAudioClips(VideoRenderWork& work);

// The last stretch: the clock track when the output needs one, the composition cut to the project
// length, one frame instruction per time slice with the output's titles and graphics, the video
// composition, the audio mix and the plan. Throws the first failure unchanged. Blocks.
VideoRenderPlan finish(VideoRenderWork& work);

// The time slices between the distinct tick counts of the cut times within 0 … length, in order.
QList<MediaTimeRange> timeSlices(const std::set<double>& cutTimes, double length);

// One processed bus for every track with collected segments, then (in previews) the snapshots of
// the lanes, then with active master effects the one processed master bus in place of every lane.
// Blocks.
void addBuses(VideoRenderWork& work);

} // namespace VideoRenderer
