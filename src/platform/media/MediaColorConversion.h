#pragma once

#include "MediaVideoFrame.h"

#include <array>
#include <vector>

// How a decoded frame's encoded R'G'B' values become BT.709 ones (primaries and transfer of the
// video compositions here), from the frame's primaries and transfer tags. The transfer curves and
// the primaries' matrix come from zimg: SDR transfers are display-referred (BT.709 and BT.601 as
// BT.1886, sRGB as its own curve); PQ is absolute, HLG is shown on a nominal 1,000 cd/m² display
// (its OOTF), and both have their reference white (203 cd/m², HLG's 75 % signal) at SDR white.
// Other primaries are converted in linear light. Colours outside BT.709 are pulled towards the grey
// of their luminance until they fit, and light above SDR white is rolled off on the largest
// component, so hue is kept: a saturated red brighter than white stays red, below white.
//
// Encoded values are handled as steps of 1/4096 from -1 (step index 0) to 2, as the frame
// conversions index their tables. Immutable once made; shared between threads.
class MediaColorConversion {
public:
    static constexpr int unitSteps = 4096;
    static constexpr int lowestStep = -unitSteps;
    static constexpr int stepCount = 3 * unitSteps + 1;

    // The conversion for frames with these tags, made once per process; null when their values are
    // BT.709 already: BT.709, BT.601 or BT.2020 transfer (the same curve) over BT.709 primaries, and
    // untagged or unknown primaries and transfers, which keep today's reading as BT.709.
    static const MediaColorConversion* forTags(const MediaColorTags& tags);
    static bool isNeeded(const MediaColorTags& tags) { return forTags(tags) != nullptr; }

    // Encoded source R'G'B' as step indices into encoded BT.709 R'G'B' step indices, in place
    // (results within 0 and unitSteps of the encoded scale).
    void convertSteps(int& r, int& g, int& b) const
    {
        const std::array<float, 3> e = convertIndices(r, g, b);
        r = outputIndex(e[0]);
        g = outputIndex(e[1]);
        b = outputIndex(e[2]);
    }
    // Encoded source R'G'B' (nominally 0 to 1) to encoded BT.709 R'G'B' in 0 to 1.
    std::array<float, 3> convert(float r, float g, float b) const;
    // The same for step indices (clamped into the step scale), unrounded.
    std::array<float, 3> convertIndices(int r, int g, int b) const;

    // Linear display light of BT.709 (1 = SDR white) as encoded BT.709, unrounded: zimg's curve.
    static float encodeRec709(float linear);

    MediaColorConversion(MediaColorPrimaries primaries, MediaColorTransfer transfer);

private:
    static int outputIndex(float encoded)
    {
        return int(encoded * unitSteps + 0.5f) - lowestStep;
    }
    std::array<float, 3> fromLinear(float r, float g, float b) const;

    MediaColorTransfer m_transfer;
    bool m_identityMatrix = true;
    bool m_highRange = false; // light above SDR white can come in
    std::array<float, 9> m_matrix{1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::vector<float> m_linear; // step index -> linear light (HLG: scene light, 0 to 1)
};
