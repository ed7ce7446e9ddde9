#pragma once

#include <QtGlobal>

// One second-order filter section for interleaved stereo at 48 kHz: the audio equalizer cookbook
// (RBJ) high-pass and low-pass forms with Q = 1/√2 (Butterworth), run in transposed direct form II
// in double precision. The state carries over from block to block.
struct VideoAudioBiquad {
    // Coefficients, divided by a0.
    double b0 = 1;
    double b1 = 0;
    double b2 = 0;
    double a1 = 0;
    double a2 = 0;
    double left1 = 0;
    double left2 = 0;
    double right1 = 0;
    double right2 = 0;

    bool operator==(const VideoAudioBiquad&) const = default;

    static VideoAudioBiquad highPass(double cutoffHz);
    static VideoAudioBiquad lowPass(double cutoffHz);

    // Filters `frames` interleaved stereo frames in place; each output is stored as a float
    // before the next section sees it.
    void process(float* samples, qint64 frames);
};
