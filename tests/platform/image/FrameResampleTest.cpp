/*
 * Tests projective maps on their own, then the resampler that draws a frame through them. Expected
 * pixels are worked out from geometry: a pixel covers a unit square with its centre at +0.5, and
 * colours are premultiplied, so a white source shows coverage directly as colour. Source, map,
 * target rectangle and an optional clip go in, and the result is read back in target coordinates.
 * The queries for the target area reached and the source area needed are held against the same
 * kind of drawing.
 */
#include "platform/image/FrameResample.h"

#include "support/FrameImageSamples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>

namespace {

using Geometry::AffineTransform;
using Geometry::Point;

ProjectiveTransform affine(const AffineTransform& t)
{
    return ProjectiveTransform::affine(t);
}

// A distinct opaque colour per pixel.
Rgba ramp(int x, int y)
{
    return opaque(0.01f * float(x), 0.02f * float(y), 0.5f);
}

// The ASSERT returns from this helper alone, before an empty optional could be dereferenced; the
// calling test carries on with its next check.
void expectPointNear(const std::optional<Point>& actual, Point expected, double tolerance = 1e-9)
{
    ASSERT_TRUE(actual.has_value());
    EXPECT_NEAR(actual->x, expected.x, tolerance);
    EXPECT_NEAR(actual->y, expected.y, tolerance);
}

TEST(ProjectiveTransform, MappingSendsEachCornerToItsPoint)
{
    const std::array<Point, 4> from{{{0, 1080}, {1920, 1080}, {1920, 0}, {0, 0}}};
    const std::array<Point, 4> to{{{96, 1026}, {1843.2, 1080}, {1920, 54}, {192, 216}}};
    const auto map = ProjectiveTransform::mapping(from, to);
    ASSERT_TRUE(map.has_value());
    // An affine map turns a rectangle into a parallelogram, whose opposite corners have equal
    // sums. Here the x sums are 96 + 1920 = 2016 and 1843.2 + 192 = 2035.2, so the map must have a
    // perspective part.
    EXPECT_FALSE(map->isAffine());
    for (std::size_t i = 0; i < 4; ++i)
        expectPointNear(map->apply(from[i]), to[i], 1e-7);
    const auto back = map->inverted();
    ASSERT_TRUE(back.has_value());
    for (std::size_t i = 0; i < 4; ++i)
        expectPointNear(back->apply(to[i]), from[i], 1e-7);
}

TEST(ProjectiveTransform, DegenerateQuadrilateralsHaveNoMapping)
{
    const std::array<Point, 4> square{{{0, 1}, {1, 1}, {1, 0}, {0, 0}}};
    // All four corners of this one lie on y = x, and it is tried both as source and as target; the
    // next merely repeats one corner, which is already enough to rule out a mapping.
    const std::array<Point, 4> line{{{0, 0}, {1, 1}, {2, 2}, {3, 3}}};
    const std::array<Point, 4> collapsed{{{0, 0}, {0, 0}, {1, 0}, {0, 1}}};
    EXPECT_FALSE(ProjectiveTransform::mapping(square, line));
    EXPECT_FALSE(ProjectiveTransform::mapping(line, square));
    EXPECT_FALSE(ProjectiveTransform::mapping(square, collapsed));
}

TEST(ProjectiveTransform, ConcatenationAppliesThisFirstAndAffineMapsStayAffine)
{
    const AffineTransform first = AffineTransform::scale(2, 3).concatenating(AffineTransform::rotation(0.3));
    const AffineTransform second = AffineTransform::translation(5, -7);
    const ProjectiveTransform both = affine(first).concatenating(second);
    EXPECT_TRUE(both.isAffine());
    // The scale takes (1, 2) to (2, 6) before the rotation and then the translation act on it; the
    // reverse order would end at another point.
    expectPointNear(both.apply({1, 2}), second.apply(first.apply(Point{1, 2})));
    const auto inverse = both.inverted();
    ASSERT_TRUE(inverse.has_value());
    EXPECT_TRUE(inverse->isAffine());
    expectPointNear(inverse->apply(*both.apply({4, -1})), {4, -1});
    // Scaling x by 0 sends every point of a row to the same place, so no map can undo it.
    EXPECT_FALSE(affine(AffineTransform::scale(0, 1)).inverted());
}

TEST(FrameResample, IdentityAndWholePixelMovesKeepEveryPixel)
{
    const FrameImage source = makeImage({3, -2, 5, 4}, ramp);
    struct Case {
        int dx, dy;
    };
    for (const Case& c : {Case{0, 0}, Case{7, -3}}) {
        // The target moves along with the pixels, so its pixel centres fall exactly on source
        // centres and nothing is blended. In the second case source pixel (3, -2) turns up at (10,
        // -5).
        const PixelRect target{3 + c.dx, -2 + c.dy, 5, 4};
        const FrameImage moved =
            FrameResample::resample(source, affine(AffineTransform::translation(c.dx, c.dy)), target);
        ASSERT_EQ(moved.extent(), target);
        for (int y = -2; y < 2; ++y)
            for (int x = 3; x < 8; ++x)
                EXPECT_PIXEL_NEAR(moved.pixel(x + c.dx, y + c.dy), ramp(x, y), 1e-6f) << x << ", " << y;
    }
}

TEST(FrameResample, EnlargedSourceStaysOpaqueToItsEdgesAndBlendsBetweenPixels)
{
    // Two columns, black and white, stretched over 8 × 3 pixels.
    const FrameImage source = makeImage({0, 0, 2, 1}, [](int x, int) { return x == 0 ? opaque(0, 0, 0) : opaque(1, 1, 1); });
    const FrameImage wide = FrameResample::resample(source, affine(AffineTransform::scale(4, 3)), {0, 0, 8, 3});
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 8; ++x)
            EXPECT_FLOAT_EQ(wide.pixel(x, y).a, 1) << x << ", " << y;
    }
    // Source pixel centres land at x = 2 and 6; between them the colour runs linearly.
    EXPECT_FLOAT_EQ(wide.pixel(0, 1).r, 0);
    EXPECT_FLOAT_EQ(wide.pixel(1, 1).r, 0);
    // The centre of target pixel 2 maps back to 2.5 / 4 = 0.625, which is 0.125 past the black
    // centre at 0.5, hence 0.125 of white. Pixel 4 maps to 1.125 and gets 0.625. Pixels 1 and 7
    // map to 0.375 and 1.875, outside the two centres, where the nearest column's colour holds
    // instead of fading out.
    EXPECT_FLOAT_EQ(wide.pixel(2, 1).r, 0.125f);
    EXPECT_FLOAT_EQ(wide.pixel(4, 1).r, 0.625f);
    EXPECT_FLOAT_EQ(wide.pixel(7, 1).r, 1);
}

TEST(FrameResample, EdgesInsidePixelsGiveThemTheirCoveredShare)
{
    const FrameImage white = FrameImage::filled({0, 0, 4, 4}, opaque(1, 1, 1));
    // Moved by half a pixel right and a quarter up into a 6 × 6 target.
    const FrameImage moved = FrameResample::resample(white, affine(AffineTransform::translation(0.5, 0.25)), {0, 0, 6, 6});
    // The moved square spans x 0.5 to 4.5 and y 0.25 to 4.25. Column 0 is therefore half covered,
    // row 0 three quarters and row 4 one quarter; a corner pixel gets the product, such as 0.5 ×
    // 0.75 = 0.375 at (0, 0).
    EXPECT_FLOAT_EQ(moved.pixel(0, 2).a, 0.5f);
    EXPECT_FLOAT_EQ(moved.pixel(1, 2).a, 1);
    EXPECT_FLOAT_EQ(moved.pixel(4, 2).a, 0.5f);
    EXPECT_FLOAT_EQ(moved.pixel(5, 2).a, 0);
    EXPECT_FLOAT_EQ(moved.pixel(2, 0).a, 0.75f);
    EXPECT_FLOAT_EQ(moved.pixel(2, 4).a, 0.25f);
    EXPECT_FLOAT_EQ(moved.pixel(0, 0).a, 0.375f);
    // Premultiplied: colour goes with coverage.
    EXPECT_PIXEL_NEAR(moved.pixel(0, 4), (Rgba{0.125f, 0.125f, 0.125f, 0.125f}), 1e-6f);
}

// Pixels wholly inside the mapped source and the clip come out opaque; those along any edge keep
// the share of them that both cover, at any scale, in either direction.
TEST(FrameResample, EdgePixelsKeepTheirShareAndInnerPixelsTheWhole)
{
    const FrameImage white = FrameImage::filled({0, 0, 40, 30}, opaque(1, 1, 1));
    // Length of the part of [pixel, pixel + 1] that lies between low and high. With low at 0.3 and
    // high far to the right, pixel 0 gives 0.7; intervals that don't meet give a negative
    // difference, which the clamp turns into 0.
    const auto overlap = [](double low, double high, int pixel) {
        return std::clamp(std::min(high, pixel + 1.0) - std::max(low, double(pixel)), 0.0, 1.0);
    };
    const struct {
        const char* name;
        double sx, sy, tx, ty;
        std::optional<Geometry::Rect> clip;
    } cases[] = {
        {"enlarged", 1.37, 1.37, 0.3, 0.6, std::nullopt},
        {"reduced", 0.75, 0.8, 2.45, 1.1, std::nullopt},
        {"shrunk past half", 0.4, 0.45, 3.3, 2.2, std::nullopt},
        {"mirrored", -1.2, 1.1, 60.7, 0.25, std::nullopt},
        {"flipped and clipped", 1.3, -0.9, 0.4, 29.8, Geometry::Rect{{5.25, 3.5}, {30.5, 15.2}}},
        {"clipped", 1.1, 1.1, 1.5, 1.5, Geometry::Rect{{10.6, 7.3}, {20.2, 12.9}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AffineTransform map = AffineTransform::scale(c.sx, c.sy).concatenating(AffineTransform::translation(c.tx, c.ty));
        std::optional<FrameResample::Clip> clip;
        if (c.clip)
            clip = FrameResample::Clip{*c.clip, AffineTransform::translation(0, 0)};
        const FrameImage drawn = FrameResample::resample(white, affine(map), {0, 0, 70, 45}, clip);
        ASSERT_FALSE(drawn.isNull());
        // A negative scale swaps the edges: the mirrored case runs from 60.7 down to 60.7 - 48 =
        // 12.7, so the ends have to be sorted before measuring overlap.
        const double left = std::min(c.tx, c.tx + 40 * c.sx), right = std::max(c.tx, c.tx + 40 * c.sx);
        const double bottom = std::min(c.ty, c.ty + 30 * c.sy), top = std::max(c.ty, c.ty + 30 * c.sy);
        for (int y = 0; y < 45; ++y) {
            for (int x = 0; x < 70; ++x) {
                // The maps only scale and move, so a pixel's covered area is its x overlap times
                // its y overlap. Multiplying in the clip is exact as long as no clip edge shares a
                // pixel row or column with a parallel source edge. The flipped case comes close:
                // the source starts at y = 2.8 in row 2, the clip at 3.5 in row 3. Keep this in
                // mind when adding cases.
                double share = overlap(left, right, x) * overlap(bottom, top, y);
                if (c.clip)
                    share *= overlap(c.clip->minX(), c.clip->maxX(), x) * overlap(c.clip->minY(), c.clip->maxY(), y);
                const Rgba p = drawn.pixel(x, y);
                ASSERT_NEAR(p.a, share, 1e-5) << "pixel " << x << ", " << y;
                ASSERT_NEAR(p.r, share, 1e-5) << "pixel " << x << ", " << y;
            }
        }
    }
}

TEST(FrameResample, ClipLimitsTheDrawnAreaInItsOwnSpace)
{
    const FrameImage white = FrameImage::filled({0, 0, 8, 8}, opaque(1, 1, 1));
    const AffineTransform doubled = AffineTransform::scale(2, 2);
    // Source rectangle x 2 ... 5, y 0 ... 8, carried into the target by the same doubling.
    const FrameResample::Clip clip{{{2, 0}, {3, 8}}, doubled};
    const FrameImage clipped = FrameResample::resample(white, affine(doubled), {0, 0, 16, 16}, clip);
    for (int x = 0; x < 16; ++x)
        EXPECT_FLOAT_EQ(clipped.pixel(x, 5).a, x >= 4 && x < 10 ? 1.0f : 0.0f) << x;
    // The source alone would reach 0 to 16 on both axes; the clip narrows x to 4 to 10, giving a
    // width of 6. The large bounds cut nothing off.
    EXPECT_EQ(FrameResample::coveredExtent(white.extent(), affine(doubled), clip, {0, 0, 100, 100}),
              (PixelRect{4, 0, 6, 16}));
}

TEST(FrameResample, ShrinkingByMoreThanHalfAveragesAreas)
{
    // One-pixel stripes: plain bilinear sampling would pick whole stripes at a quarter of the size.
    const FrameImage stripes = makeImage({0, 0, 64, 64}, [](int x, int) { return x % 2 ? opaque(1, 1, 1) : opaque(0, 0, 0); });
    // Each target pixel takes in four source columns, two black and two white, so its mean is 0.5.
    // The outermost columns are left out of the check.
    const FrameImage small = FrameResample::resample(stripes, affine(AffineTransform::scale(0.25, 0.25)), {0, 0, 16, 16});
    for (int x = 1; x < 15; ++x)
        EXPECT_PIXEL_NEAR(small.pixel(x, 8), opaque(0.5f, 0.5f, 0.5f), 1e-5f) << x;
    // The same through a perspective map that shrinks by about 4 everywhere: what remains after
    // averaging by whole factors is sampled bilinearly.
    const std::array<Point, 4> from{{{0, 64}, {64, 64}, {64, 0}, {0, 0}}};
    const std::array<Point, 4> to{{{0, 16}, {15, 15}, {15, 1}, {0, 0}}};
    const FrameImage tilted = FrameResample::resample(stripes, *ProjectiveTransform::mapping(from, to), {0, 0, 16, 16});
    // The right side of the target shape lies at x = 15 on this row, so the loop stops short of
    // it, and the wider tolerance allows for stripes that are not averaged out evenly.
    for (int x = 2; x < 13; ++x)
        EXPECT_NEAR(tilted.pixel(x, 8).r, 0.5f, 0.1f) << x;
}

TEST(FrameResample, PerspectiveCornersLandOnTheirPoints)
{
    // Quadrants of four colours.
    const Rgba colours[4] = {opaque(1, 0, 0), opaque(0, 1, 0), opaque(0, 0, 1), opaque(1, 1, 0)};
    const FrameImage source = makeImage({0, 0, 40, 40}, [&](int x, int y) { return colours[(x >= 20) + 2 * (y >= 20)]; });
    const std::array<Point, 4> from{{{0, 0}, {40, 0}, {40, 40}, {0, 40}}};
    const std::array<Point, 4> to{{{10, 5}, {90, 20}, {70, 95}, {20, 80}}};
    const auto map = ProjectiveTransform::mapping(from, to);
    ASSERT_TRUE(map.has_value());
    // The box around the four corners is x 10 to 90 and y 5 to 95. The result must hold all of it,
    // or corners would be cut off below, but may be a few pixels larger.
    const PixelRect covered = FrameResample::coveredExtent(source.extent(), *map, std::nullopt, {0, 0, 100, 100});
    EXPECT_TRUE(covered.contains(PixelRect{10, 5, 80, 90}));
    EXPECT_TRUE((PixelRect{8, 3, 85, 95}).contains(covered));
    const FrameImage warped = FrameResample::resample(source, *map, covered);
    // A pixel just inside each corner shows that corner's colour; just outside is clear.
    const Rgba cornerColours[4] = {colours[0], colours[1], colours[3], colours[2]};
    // Steps towards the inside, one for each corner. The first corner (10, 5) is tested at (12, 7)
    // inside and, going twice as far the other way, at (6, 1) outside. That second point lies
    // beyond the image's extent, so this also relies on such reads being clear.
    const Point inward[4] = {{2, 2}, {-2, 2}, {-2, -2}, {2, -2}};
    for (int i = 0; i < 4; ++i) {
        const Point p = to[std::size_t(i)];
        const Point in{p.x + inward[i].x, p.y + inward[i].y};
        EXPECT_PIXEL_NEAR(warped.pixel(int(in.x), int(in.y)), cornerColours[i], 1e-4f) << i;
        EXPECT_FLOAT_EQ(warped.pixel(int(p.x - 2 * inward[i].x), int(p.y - 2 * inward[i].y)).a, 0) << i;
    }
}

// Drawing from only the footprint of the target gives the pixels the whole source gives.
TEST(FrameResample, TheSourceFootprintDrawsTheSamePixels)
{
    const FrameImage source = makeImage({0, 0, 120, 80}, ramp);
    // Each case has to say whether the footprint is the full source, so that a function that
    // merely returned everything would fail. In the first one, target columns 0 to 36 come from
    // source x 30 / 0.8 = 37.5 to 66 / 0.8 = 82.5, well inside the 120 columns.
    const struct {
        const char* name;
        AffineTransform map;
        PixelRect target;
        bool whole; // the whole source is read
    } cases[] = {
        {"a centre crop at 0.8", AffineTransform::scale(0.8, 0.8).concatenating(AffineTransform::translation(-30, -4)),
         {0, 0, 36, 60}, false},
        {"a corner at half size", AffineTransform::scale(0.5, 0.5), {0, 0, 20, 14}, false},
        {"an enlarged, turned part",
         AffineTransform::rotation(0.3)
             .concatenating(AffineTransform::scale(2.5, 2.5))
             .concatenating(AffineTransform::translation(-100, -40)),
         {0, 0, 50, 50}, false},
        {"a part reaching the source's edge", AffineTransform::translation(-60.25, 10.5), {0, 0, 70, 60}, false},
        {"shrunk by more than half", AffineTransform::scale(0.3, 0.3), {0, 0, 10, 10}, true},
    };
    for (const auto& c : cases) {
        const ProjectiveTransform map = affine(c.map);
        // Cuts the target down to what the source reaches. In the case at the source's edge the
        // right side lands at 120 - 60.25 = 59.75, inside the 70 columns asked for, so partly
        // covered edge pixels are compared too.
        const PixelRect target = FrameResample::coveredExtent(source.extent(), map, std::nullopt, c.target);
        ASSERT_FALSE(target.isEmpty()) << c.name;
        const PixelRect footprint = FrameResample::sourceFootprint(source.extent(), map, target);
        EXPECT_TRUE(source.extent().contains(footprint)) << c.name;
        EXPECT_EQ(footprint == source.extent(), c.whole) << c.name;
        const FrameImage expected = FrameResample::resample(source, map, target);
        // The same map is used for the cropped image, which works only because cropping keeps the
        // source coordinates instead of starting again at 0.
        const FrameImage drawn = FrameResample::resample(source.cropped(footprint), map, target);
        ASSERT_EQ(drawn.extent(), expected.extent()) << c.name;
        for (int y = target.y; y < target.maxY(); ++y)
            for (int x = target.x; x < target.maxX(); ++x)
                ASSERT_TRUE(pixelNear(drawn.pixel(x, y), expected.pixel(x, y), 1e-6f))
                    << c.name << " at " << x << ", " << y;
    }
}

TEST(FrameResample, NothingToDrawGivesAClearTarget)
{
    const FrameImage source = FrameImage::filled({0, 0, 4, 4}, opaque(1, 1, 1));
    const PixelRect target{0, 0, 5, 3};
    // Four ways to have nothing to draw: a map that flattens the source, a null source, a source
    // moved past the target, and a clip squeezed to a point. Each must still return an image of
    // the full target size, so callers can rely on the extent.
    for (const FrameImage& clear :
         {FrameResample::resample(source, affine(AffineTransform::scale(0, 2)), target),
          FrameResample::resample(FrameImage(), ProjectiveTransform{}, target),
          FrameResample::resample(source, affine(AffineTransform::translation(50, 0)), target),
          FrameResample::resample(source, ProjectiveTransform{}, target, FrameResample::Clip{{{0, 0}, {1, 1}}, AffineTransform::scale(0, 0)})}) {
        ASSERT_EQ(clear.extent(), target);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(clear.pixel(x, y), Rgba{});
    }
    // An empty target is the exception: there is no extent to fill, so the result is null.
    EXPECT_TRUE(FrameResample::resample(source, ProjectiveTransform{}, {}).isNull());
}

} // namespace
