#pragma once

#include "model/VideoColorWheels.h"

#include "platform/image/FrameImage.h"
#include "platform/image/PixelPass.h"
#include "platform/image/ToneTable.h"

#include <memory>

// The per-pixel colour grade of a colour-wheels slot, set up once from a grade and applied in one
// pass. It takes the grade as it is, without validation.
class VideoColorWheelKernel {
public:
    explicit VideoColorWheelKernel(const VideoColorWheels& wheels);

    // One premultiplied pixel graded.
    Rgba operator()(Rgba pixel) const;
    FrameImage apply(FrameImage image) const;
    // The grade as a stage of a fused pass (holding its own copy of the kernel).
    PixelPass::StagePtr stage() const;

private:
    // A run of premultiplied pixels graded in place (inlined into each build of the stage).
    template <int N>
    void run(PixelPass::Lanes& lanes, int count) const;

    struct Wheel {
        float x, y, exposure, saturation;
    };
    Wheel m_master, m_shadows, m_midtones, m_highlights;
    float m_gainRed, m_gainGreen, m_gainBlue; // white balance with temperature and tint folded in
    float m_blackPoint, m_mix;
    bool m_exposes; // some wheel has an exposure
    // Luminance l to its new value for the brightness lift and the contrast curve, when they act.
    std::shared_ptr<const ToneTable> m_brightnessCurve;
    std::shared_ptr<const ToneTable> m_contrastCurve;
};
