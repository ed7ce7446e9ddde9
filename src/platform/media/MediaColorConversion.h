#pragma once

#include "MediaVideoFrame.h"

#include <array>
#include <cstdint>
#include <vector>

// How a decoded frame's encoded R'G'B' values become BT.709 ones (primaries and transfer of the
// video compositions here), from the frame's primaries and transfer tags. The transfer curves and
// the primaries' matrix come from zimg: SDR transfers are display-referred (BT.709 and BT.601 as
// BT.1886, sRGB as its own curve); PQ is absolute, HLG is shown on a nominal 1,000 cd/m² display
// (its OOTF), and both have their reference white (203 cd/m², HLG's 75 % signal) at SDR white.
// Other primaries are converted in linear light. Colours outside BT.709 are pulled towards the grey
// of their luminance until they fit, and light above 0.85 of SDR white is rolled off on the largest
// component, in PQ's perceptual scale, so that 10,000 cd/m² lands on white (reference white itself
// at 0.97 encoded) and hue is kept: a saturated red brighter than white stays red, below white.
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
    // (results within 0 and unitSteps of the encoded scale), through a 3D table of the conversion
    // over the encoded values 0 to 1, interpolated in tetrahedra (greys between greys).
    void convertSteps(int& r, int& g, int& b) const
    {
        const auto place = [](int index, int& cell, int& fraction) {
            const int step = index + lowestStep;
            const int clamped = step < 0 ? 0 : step > unitSteps ? unitSteps : step;
            cell = clamped >= unitSteps ? cubeCells - 1 : clamped / cellSteps;
            fraction = clamped - cell * cellSteps;
        };
        int ri, gi, bi, rf, gf, bf;
        place(r, ri, rf);
        place(g, gi, gf);
        place(b, bi, bf);
        constexpr int side = cubeCells + 1;
        const std::uint32_t* c000 = m_cube.data() + (bi * side + gi) * side + ri;
        constexpr int dr = 1, dg = side, db = side * side;
        // The corners on the path from (0, 0, 0) to (1, 1, 1) by the largest fractions first.
        const std::uint32_t *first, *second;
        int f0, f1, f2; // the fractions, largest first
        if (rf > gf) {
            if (gf > bf) {
                first = c000 + dr, second = c000 + dr + dg, f0 = rf, f1 = gf, f2 = bf;
            } else if (rf > bf) {
                first = c000 + dr, second = c000 + dr + db, f0 = rf, f1 = bf, f2 = gf;
            } else {
                first = c000 + db, second = c000 + db + dr, f0 = bf, f1 = rf, f2 = gf;
            }
        } else if (bf > gf) {
            first = c000 + db, second = c000 + db + dg, f0 = bf, f1 = gf, f2 = rf;
        } else if (bf > rf) {
            first = c000 + dg, second = c000 + dg + db, f0 = gf, f1 = bf, f2 = rf;
        } else {
            first = c000 + dg, second = c000 + dg + dr, f0 = gf, f1 = rf, f2 = bf;
        }
        const std::uint32_t* c111 = c000 + dr + dg + db;
        constexpr float unit = 1.0f / cellSteps;
        const float w0 = float(cellSteps - f0) * unit, w1 = float(f0 - f1) * unit, w2 = float(f1 - f2) * unit,
                    w3 = float(f2) * unit;
        const auto mix = [&](int c) {
            return w0 * entry(c000, c) + w1 * entry(first, c) + w2 * entry(second, c) + w3 * entry(c111, c);
        };
        r = outputIndex(mix(0));
        g = outputIndex(mix(1));
        b = outputIndex(mix(2));
    }
    // The same for `count` pixels at once, the step indices of each channel in its own array:
    // eight at a time where the processor has AVX2, with the same results.
    void convertSteps(int* r, int* g, int* b, int count) const;
    // Encoded source R'G'B' (nominally 0 to 1) to encoded BT.709 R'G'B' in 0 to 1.
    std::array<float, 3> convert(float r, float g, float b) const;
    // The same for step indices (clamped into the step scale), unrounded.
    std::array<float, 3> convertIndices(int r, int g, int b) const;

    // Linear display light of BT.709 (1 = SDR white) as encoded BT.709, unrounded: zimg's curve.
    static float encodeRec709(float linear);
    // The other way: an encoded BT.709 value in 0 to 1 as linear display light.
    static float decodeRec709(float encoded);

    MediaColorConversion(MediaColorPrimaries primaries, MediaColorTransfer transfer);

private:
    // Channel c of a table entry: encoded values in 0 to 1, red and green in 11 bits (red lowest),
    // blue, which weighs least in luma, in the top 10. An entry of 32 bits keeps the table small
    // enough to stay in a core's cache.
    static constexpr int redBits = 11, greenBits = 11, blueBits = 10;
    static float entry(const std::uint32_t* at, int c)
    {
        constexpr std::uint32_t redMask = (1u << redBits) - 1, greenMask = (1u << greenBits) - 1;
        switch (c) {
        case 0:
            return float(*at & redMask) * (1.0f / float(redMask));
        case 1:
            return float((*at >> redBits) & greenMask) * (1.0f / float(greenMask));
        default:
            return float(*at >> (redBits + greenBits)) * (1.0f / float((1u << blueBits) - 1));
        }
    }
    static int outputIndex(float encoded)
    {
        return int(encoded * unitSteps + 0.5f) - lowestStep;
    }
    std::array<float, 3> fromLinear(float r, float g, float b) const;
    void convertStepsWide(int* r, int* g, int* b, int count) const;

    MediaColorTransfer m_transfer;
    bool m_identityMatrix = true;
    bool m_highRange = false; // light above SDR white can come in
    std::array<float, 9> m_matrix{1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::vector<float> m_linear; // step index -> linear light (HLG: scene light, 0 to 1)
    static constexpr int cubeCells = 64;
    static constexpr int cellSteps = unitSteps / cubeCells;
    // convert at (cubeCells + 1)³ encoded values, red fastest, as entry() reads them
    std::vector<std::uint32_t> m_cube;
};
