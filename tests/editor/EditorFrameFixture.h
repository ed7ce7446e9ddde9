#pragma once

#include "EditorControllerFixture.h"

#include "render/compositor/VideoFrameCompositor.h"
#include "render/compositor/VideoFrameInstruction.h"

#include "platform/media/VideoCompositionRequest.h"
#include "platform/media/VideoRenderContext.h"

#include "support/EventLoopWait.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <QColor>
#include <QThread>

#include <chrono>
#include <future>

// A controller whose previews carry real frame instructions: each plan's video composition has a
// slice without layers before 8 s and a slice from 8 s to 24 s showing the project's clips, one
// plain layer per clip on tracks 1, 2, … (the layers are made by `layer`, which a test may change).
// Each item's compositor is a real frame compositor that `warm` fills with a cached frame.
class EditorFrameFixture : public EditorControllerFixture {
protected:
    EditorFrameFixture()
    {
        planner->plan = [this](const VideoDesign& design, const VideoOutputProfile& profile) {
            VideoRenderPlan plan = FakePreviewPlanner::defaultPlan(design, profile);
            if (withoutComposition.contains(profile.id())) {
                plan.videoComposition = nullptr;
                return plan;
            }
            auto video = std::make_shared<MediaVideoComposition>(*plan.videoComposition);
            QList<VideoFrameLayer> layers;
            for (qsizetype i = 0; i < design.clips.size(); ++i)
                layers.append(layer(design.clips[i], qint32(i + 1), profile));
            video->instructions = {slice(gap, {}, design, profile), slice(shown, layers, design, profile)};
            plan.videoComposition = video;
            return plan;
        };
        layer = [this](const VideoClip& clip, qint32 track, const VideoOutputProfile&) {
            VideoFrameLayer made;
            made.trackID = track;
            made.clipID = clip.id;
            made.sourceSize = canvas;
            return made;
        };
    }

    // One clip of 30 s of media placed at 10 s, from its second 2 at double speed: it ends at 24 s.
    static VideoDesign frameProject()
    {
        VideoDesign design = project(30);
        VideoClip& clip = design.clips[0];
        clip.source.path = QStringLiteral("/media/missing-clip.mov");
        clip.position = 10;
        clip.inPoint = 2;
        clip.outPoint = 30;
        clip.speed = 2;
        return design;
    }

    // Runs the event loop until the condition holds, waiting for work on other threads; false when
    // it still does not hold after a minute.
    static bool waitUntil(const std::function<bool()>& condition) { return ::waitUntil(condition, 60); }

    // Builds the previews and moves the playhead.
    void buildAt(const VideoDesign& design, double playhead)
    {
        build(design);
        controller->seek(playhead);
        settleSeeks();
    }

    std::shared_ptr<const VideoFrameInstruction> slice(MediaTimeRange range, QList<VideoFrameLayer> layers,
                                                       const VideoDesign& design,
                                                       const VideoOutputProfile& profile) const
    {
        return std::make_shared<VideoFrameInstruction>(range, std::move(layers), design, canvas, profile.id(), true,
                                                       QList<VideoRenderedTitle>{},
                                                       QList<VideoFrameInstruction::GraphicImage>{}, std::nullopt,
                                                       output);
    }

    // An opaque frame of one colour as a decoder hands it over.
    static MediaVideoFrame solidFrame(Geometry::Size size, QColor colour)
    {
        AVFrame* frame = av_frame_alloc();
        frame->format = AV_PIX_FMT_BGRA;
        frame->width = int(size.width);
        frame->height = int(size.height);
        av_frame_get_buffer(frame, 0);
        for (int y = 0; y < frame->height; ++y) {
            std::uint8_t* row = frame->data[0] + y * frame->linesize[0];
            for (int x = 0; x < frame->width; ++x) {
                row[4 * x] = std::uint8_t(colour.blue());
                row[4 * x + 1] = std::uint8_t(colour.green());
                row[4 * x + 2] = std::uint8_t(colour.red());
                row[4 * x + 3] = 255;
            }
        }
        const MediaVideoFrame result = MediaVideoFrame::adopt(frame, {});
        av_frame_free(&frame);
        return result;
    }

    // Has the preview's compositor draw its frame at `seconds` with every clip layer showing
    // `colour`, so that a snapshot with decoded sources is cached. False when it did not compose.
    bool warm(const QString& profileID, double seconds, QColor colour)
    {
        const std::shared_ptr<MediaPlayerItem> item = player(profileID).currentItem();
        auto* compositor = dynamic_cast<VideoFrameCompositor*>(item->customVideoCompositor().get());
        if (!compositor)
            return false;
        const MediaColorTags tags{MediaColorMatrix::bt709, MediaColorRange::video, MediaColorPrimaries::bt709,
                                  MediaColorTransfer::bt709};
        compositor->renderContextChanged(std::make_shared<VideoRenderContext>(
            QSize(int(output.width), int(output.height)), MediaPixelFormat::bgra, tags));
        std::shared_ptr<const VideoCompositionInstruction> instruction;
        for (const auto& candidate : item->videoComposition()->instructions) {
            if (candidate->timeRange().contains(MediaTime::fromSeconds(seconds)))
                instruction = candidate;
        }
        QHash<qint32, MediaVideoFrame> sources;
        for (const qint32 track : instruction->requiredSourceTrackIDs())
            sources.insert(track, solidFrame(canvas, colour));
        auto promise = std::make_shared<std::promise<VideoCompositionRequest::Result::Kind>>();
        auto done = promise->get_future();
        compositor->startRequest(std::make_shared<VideoCompositionRequest>(
            MediaTime::fromSeconds(seconds), instruction, sources, nullptr,
            [promise](VideoCompositionRequest::Result result) { promise->set_value(result.kind); }));
        return done.wait_for(std::chrono::seconds(60)) == std::future_status::ready
            && done.get() == VideoCompositionRequest::Result::Kind::frame;
    }

    static constexpr MediaTimeRange gap{MediaTime{0}, MediaTime{8 * MediaTime::timescale}};
    static constexpr MediaTimeRange shown{MediaTime{8 * MediaTime::timescale}, MediaTime{16 * MediaTime::timescale}};

    Geometry::Size canvas{64, 36};
    Geometry::Size output{64, 36};
    QSet<QString> withoutComposition; // profiles planned without a video composition
    std::function<VideoFrameLayer(const VideoClip&, qint32, const VideoOutputProfile&)> layer;
};
