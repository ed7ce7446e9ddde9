#pragma once

#include "model/VideoEffectSlot.h"
#include "model/VideoLookSettings.h"
#include "model/VideoVisualEffects.h"

#include "base/Geometry.h"

#include "platform/image/FrameImage.h"
#include "platform/image/PixelPass.h"

#include <functional>
#include <vector>

// Effect chains and looks made ready for one render size and time, then drawn into frames.
// Consecutive per-pixel stages (colour controls, exposure, white balance, colour wheels, highlights
// and shadows, vignette, sepia, LUTs, a look's colour part and its mix with the input) run as one
// fused pass; stages that read neighbouring pixels or the whole frame (blur, sharpen, keys, person
// cutout, film grain) run on their own between them. Appending validates and throws
// VideoEffectError; an inactive chain, slot or look appends nothing. A pipeline may run on many
// frames and from several threads at once.
class VideoEffectPipeline {
public:
    // The chain validated with a LUT required, then the legacy colour stage (colour, sharpen, blur)
    // and every enabled slot in order.
    void append(const VideoVisualEffects& effects, Geometry::Size size, double seconds);
    // One slot, validated with a LUT required.
    void append(const VideoEffectSlot& slot, Geometry::Size size, double seconds);
    // The look: the intensity checked first ("Look intensity must be between 0 and 100%."), then
    // the preset's chain, tone curve and colour matrix, mixed with the look's input by the intensity.
    void append(const VideoLookSettings& look, Geometry::Size size);

    bool isEmpty() const { return m_steps.empty(); }
    // Fused passes split by the other stages.
    int passCount() const { return static_cast<int>(m_steps.size()); }

    // An empty pipeline returns the image itself.
    FrameImage run(FrameImage image) const;
    // Every per-pixel stage in a pass of its own: the reference the fused passes are held to.
    FrameImage runStageByStage(FrameImage image) const;

private:
    using ImageStage = std::function<FrameImage(FrameImage)>;
    struct Step {
        PixelPass::Program pixels; // used when `image` is empty
        ImageStage image;
    };

    void append(PixelPass::StagePtr stage);
    void append(const PixelPass::Program& stages);
    void appendImageStage(ImageStage stage);

    std::vector<Step> m_steps;
};
