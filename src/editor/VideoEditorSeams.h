#pragma once

#include "editor/PreviewAudioOutput.h"
#include "editor/VideoEditorSleep.h"
#include "editor/VideoExportEncoder.h"
#include "editor/VideoPreviewPlanner.h"

#include "platform/media/MediaHostClock.h"
#include "platform/media/MediaPlayer.h"

#include <functional>
#include <memory>

// What the editor controller builds on, each replaceable in tests: the planner of its previews,
// the players it makes, the host clock the players start on, its pauses and the listing of sound
// outputs that preview builds check the chosen output against.
struct VideoEditorSeams {
    std::shared_ptr<VideoPreviewPlanner> planner = VideoPreviewPlanner::renderer();
    std::shared_ptr<MediaHostClock> clock = MediaHostClock::system();
    // An empty player; none makes the media layer's preview player on `clock`.
    std::function<std::shared_ptr<MediaPlayer>()> makePlayer;
    std::shared_ptr<VideoEditorSleep> sleep = VideoEditorSleep::system();
    PreviewAudioOutput::Discover discoverAudioOutputs = PreviewAudioOutput::available;
    // A new encoder for each export file.
    VideoExportEncoder::Factory makeEncoder = VideoExportEncoder::jobs();
};
