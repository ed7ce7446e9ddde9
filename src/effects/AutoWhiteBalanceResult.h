#pragma once

#include "model/VideoWhiteBalanceCorrection.h"

#include <QString>

// The outcome of one automatic white-balance analysis.
struct AutoWhiteBalanceResult {
    // Gains 0.5 to 2; a gain within 0.005 of 1 is exactly 1.
    VideoWhiteBalanceCorrection correction;
    // min(coverage / 0.7, 1), where coverage is the share of analysed pixels that counted as neutral.
    double confidence = 0;
    // The number of neutral pixels (at least 32).
    int sampleCount = 0;
    QString message;

    bool operator==(const AutoWhiteBalanceResult&) const = default;
};
