/*
 * Answers what a preview item shows at a given time by searching the item's composition and the
 * project, and keeps no state of its own. A caller can take the compositor, find the instruction
 * for a time, then turn one of its layers into a source request. A failed lookup gives null or an
 * empty optional.
 */
#include "VideoPlayheadFrame.h"

namespace VideoPlayheadFrame {

VideoFrameCompositor* compositor(const MediaPlayerItem& item)
{
    // The cast gives null for another compositor type or for none; the caller gets a borrowed
    // pointer.
    return dynamic_cast<VideoFrameCompositor*>(item.customVideoCompositor().get());
}

std::shared_ptr<const VideoFrameInstruction> instruction(const MediaPlayerItem& item, double seconds)
{
    const std::shared_ptr<const MediaVideoComposition>& composition = item.videoComposition();
    if (!composition)
        return nullptr;
    const MediaTime time = MediaTime::fromSeconds(seconds);
    for (const auto& candidate : composition->instructions) {
        auto frame = std::dynamic_pointer_cast<const VideoFrameInstruction>(candidate);
        if (frame && frame->timeRange().contains(time))
            return frame;
    }
    return nullptr;
}

std::optional<VideoFrameSourceRequest> sourceRequest(const VideoFrameLayer& layer, const VideoDesign& design,
                                                     double seconds)
{
    if (!layer.clipID)
        return std::nullopt;
    for (const VideoClip& clip : design.clips) {
        if (clip.id == *layer.clipID)
            return VideoFrameSourceRequest{clip.source, clip.sourceTime(seconds)};
    }
    return std::nullopt;
}

} // namespace VideoPlayheadFrame
