#pragma once

#include "platform/image/ColorMath.h"
#include "platform/image/FrameImage.h"
#include "platform/image/PixelPass.h"

#include <QByteArray>

#include <cstdint>

// A 3D colour lookup table over sRGB-encoded values: dimension³ entries of four floats (red,
// green, blue, alpha) in machine order, red changing fastest, then green, then blue. Lookups
// interpolate trilinearly and land exactly on the table's values at its grid points.
class ColorCube {
public:
    // The data must hold dimension³ × 4 floats and dimension must be at least 2.
    ColorCube(int dimension, QByteArray entries);

    int dimension() const { return m_dimension; }
    // Looks up an encoded colour; coordinates are clamped to 0 to 1.
    Rgb lookup(Rgb encoded) const;
    // The same for a vector of colours, with the same arithmetic.
    template <typename Isa>
    VectorMath::RgbLanes<Isa::width> lookup(const VectorMath::RgbLanes<Isa::width>& encoded, Isa) const;

    // Unpremultiplies, encodes to sRGB, looks up, decodes back to linear light and mixes the
    // result with the input by `mix` (0 keeps the input, 1 is the cube's colour). Alpha is kept.
    FrameImage apply(FrameImage image, double mix = 1) const;
    // The same as a stage of a fused pass; null for mix 0.
    PixelPass::StagePtr stage(double mix = 1) const;

private:
    // The trilinear blend of the cell whose lowest corner is entry `corner`.
    Rgb interpolate(std::size_t corner, float rf, float gf, float bf) const;
    // The same for eight cells, with AVX2.
    [[gnu::target("avx2")]] void interpolateWide(const std::int32_t* corner, const float* rf, const float* gf,
                                                 const float* bf, float* red, float* green, float* blue) const;

    int m_dimension = 0;
    QByteArray m_entries; // shared, never written
    const float* m_data = nullptr;
};
