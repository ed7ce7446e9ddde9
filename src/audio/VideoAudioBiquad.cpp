/*
 * Turns a cutoff in hertz into the coefficients of one high-pass or low-pass section, then runs
 * such a section over stereo blocks, so consecutive blocks must reach the same section in playing
 * order.
 */
#include "VideoAudioBiquad.h"

#include <cmath>

namespace {

struct Shape {
    double cosine = 0;
    double a0 = 1;
    double alpha = 0;
};

Shape shape(double cutoffHz)
{
    const double w = cutoffHz * 6.283185307179586 / 48000.0;
    const double alpha = std::sin(w) / 1.4142135623730951;
    return {std::cos(w), 1 + alpha, alpha};
}

VideoAudioBiquad withFeedback(const Shape& s, double b0, double b1)
{
    VideoAudioBiquad section;
    section.b0 = b0;
    section.b1 = b1;
    section.b2 = b0;
    section.a1 = -2 * s.cosine / s.a0;
    section.a2 = (1 - s.alpha) / s.a0;
    return section;
}

} // namespace

VideoAudioBiquad VideoAudioBiquad::highPass(double cutoffHz)
{
    const Shape s = shape(cutoffHz);
    // b0 + b1 + b2 comes to zero, so a constant offset in the input dies away.
    return withFeedback(s, (1 + s.cosine) / (2 * s.a0), -(1 + s.cosine) / s.a0);
}

VideoAudioBiquad VideoAudioBiquad::lowPass(double cutoffHz)
{
    const Shape s = shape(cutoffHz);
    // Here both coefficient sums equal 2 * (1 - cosine) / a0, which leaves a constant input at its
    // level.
    return withFeedback(s, (1 - s.cosine) / (2 * s.a0), (1 - s.cosine) / s.a0);
}

void VideoAudioBiquad::process(float* samples, qint64 frames)
{
    const auto step = [this](float& sample, double& s1, double& s2) {
        const double x = sample;
        const double y = b0 * x + s1;
        // s1 takes the old s2, so it has to be updated first.
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        sample = float(y);
    };
    for (qint64 i = 0; i < frames; ++i) {
        step(samples[2 * i], left1, left2);
        step(samples[2 * i + 1], right1, right2);
    }
}
