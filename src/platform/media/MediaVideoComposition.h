#pragma once

#include "MediaVideoFrame.h"
#include "VideoCompositing.h"
#include "VideoCompositionInstruction.h"

#include <QList>
#include <QSize>

#include <functional>
#include <memory>

// How the video tracks of a composition become output frames: frames every `frameDuration`
// from the reading's start, each drawn by a compositor made from `customVideoCompositor` (one
// instance per reader output or player item) with the instruction whose time range holds the
// frame's time. Render size and colour tags describe the composed frames. Copyable value;
// instructions are shared.
struct MediaVideoComposition {
    QList<std::shared_ptr<const VideoCompositionInstruction>> instructions;
    QSize renderSize;
    MediaTime frameDuration;
    // BT.709 primaries, transfer function and Y'CbCr matrix, video range.
    MediaColorTags colorTags{MediaColorMatrix::bt709, MediaColorRange::video, MediaColorPrimaries::bt709,
                             MediaColorTransfer::bt709};
    std::function<std::shared_ptr<VideoCompositing>()> customVideoCompositor;

    // The first instruction whose range holds `time`, or none.
    const VideoCompositionInstruction* instruction(MediaTime time) const
    {
        for (const auto& candidate : instructions) {
            if (candidate && candidate->timeRange().contains(time))
                return candidate.get();
        }
        return nullptr;
    }
};
