#pragma once

#include "model/VideoDesign.h"
#include "model/VideoOutputProfile.h"
#include "render/export/VideoEncodeJob.h"
#include "render/planner/VideoRenderer.h"

#include "support/ColorDifference.h"

#include <QImage>
#include <QProcess>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

// Sources in other colour spaces made by ffmpeg's zscale from one SDR clip of the suite's
// photographs, their exports through the editor's planner and encoder, and CIEDE2000 between
// pictures: for the colour tests and the colour bench alike.
namespace SourceColorFixtures {

using namespace ColorDifference;

// Run from a thread of its own: ThreadSanitizer stops seeing the synchronisation of a thread that
// starts a process while other threads run (the image layer's, say), so the test's own thread
// must not be the one.
inline bool runFfmpeg(const QStringList& arguments)
{
    bool ran = false;
    std::thread([&] {
        QProcess process;
        process.start(QStringLiteral("ffmpeg"), QStringList{"-hide_banner", "-loglevel", "error", "-y"} + arguments);
        ran = process.waitForFinished(120000) && process.exitCode() == 0;
        if (!ran)
            std::fprintf(stderr, "%s\n", process.readAllStandardError().constData());
    }).join();
    return ran;
}

// A source made from the SDR clip by ffmpeg's zscale: BT.709 to display light with reference white
// at 203 cd/m², then into the primaries, transfer and matrix named, 10-bit HEVC (or 8-bit H.264).
// zscale's approximate curves are off (agamma=0): its approximate HLG misses the OOTF.
struct Fixture {
    const char* name;
    const char* primaries;
    const char* transfer;
    const char* matrix;
    bool tenBit;
    double meanBound;
    double p99Bound;
};

inline const Fixture fixtures[] = {
    {"HLG", "bt2020", "arib-std-b67", "bt2020nc", true, 2.0, 6.0},
    {"PQ", "bt2020", "smpte2084", "bt2020nc", true, 3.0, 1e9},
    {"BT.2020 SDR", "bt2020", "bt2020-10", "bt2020nc", true, 2.0, 6.0},
    {"P3", "smpte432", "bt709", "bt709", false, 2.0, 6.0},
};

// Eight frames of two of the suite's photographs side by side, BT.709, without coding loss, in
// `folder`; empty when ffmpeg fails.
inline QString sdrClip(const QString& folder)
{
    const QString path = folder + "/sdr.mp4";
    const QString photos = QStringLiteral(VT_TEST_PHOTO_DIR);
    if (!runFfmpeg({"-loop", "1", "-i", photos + "/coffee.png", "-loop", "1", "-i", photos + "/chelsea.png",
                    "-filter_complex",
                    "[0]scale=192:216[a];[1]scale=192:216[b];[a][b]hstack,"
                    "scale=out_color_matrix=bt709:out_range=tv,format=yuv420p",
                    "-frames:v", "8", "-r", "30", "-c:v", "libx264", "-qp", "0", "-color_primaries", "bt709",
                    "-color_trc", "bt709", "-colorspace", "bt709", path}))
        return {};
    return path;
}

inline QString convertedClip(const QString& folder, const QString& sdr, const Fixture& fixture)
{
    const QString path = folder + "/" + QString::fromLatin1(fixture.name).replace(' ', '_') + ".mp4";
    const QString filter =
        QStringLiteral("zscale=tin=bt709:pin=bt709:min=bt709:rin=tv:t=linear:npl=203:agamma=0,format=gbrpf32le,"
                       "zscale=p=%1:t=%2:m=%3:r=tv:npl=203:agamma=0,format=%4")
            .arg(fixture.primaries, fixture.transfer, fixture.matrix, fixture.tenBit ? "yuv420p10le" : "yuv420p");
    const QStringList codec = fixture.tenBit ? QStringList{"-c:v", "libx265", "-x265-params", "lossless=1:log-level=error"}
                                             : QStringList{"-c:v", "libx264", "-qp", "0"};
    if (!runFfmpeg(QStringList{"-i", sdr, "-vf", filter} + codec
                   + QStringList{"-color_primaries", fixture.primaries, "-color_trc", fixture.transfer,
                                 "-colorspace", fixture.matrix, path}))
        return {};
    return path;
}

// A project of the clip alone for one 16:9 output at 720.
inline VideoDesign clipProject(const QString& clip)
{
    VideoDesign design;
    design.clips.clear();
    design.audio.clear();
    design.graphics.clear();
    design.titles.clear();
    VideoClip c;
    c.id = QUuid::createUuid();
    c.source.path = clip;
    c.sourceDuration = 8.0 / 30;
    c.inPoint = 0;
    c.outPoint = 8.0 / 30;
    c.position = 0;
    c.sourceAudioEnabled = false;
    design.clips.append(c);
    return design;
}

inline VideoOutputProfile landscapeProfile()
{
    return VideoOutputProfile{{VideoAspect::landscape, 720, 30, VideoQuality::high}, {VideoDestination::youtube},
                              std::nullopt, false};
}

// The editor's export of the clip's project, into `folder`.
inline QString exported(const QString& folder, const QString& clip, const QString& name)
{
    const VideoRenderPlan plan = VideoRenderer::prepare(clipProject(clip), landscapeProfile(), folder, true, true);
    const QString path = folder + "/" + name + "-export.mp4";
    VideoEncodeJob job;
    job.run(plan, QUrl::fromLocalFile(path), [](double) {});
    return path;
}

} // namespace SourceColorFixtures
