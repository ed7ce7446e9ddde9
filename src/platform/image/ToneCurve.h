#pragma once

#include "platform/image/FrameImage.h"
#include "platform/image/PixelPass.h"

#include <QList>

#include <array>
#include <vector>

// A tone curve through control points (x ascending), drawn as a natural cubic spline and applied to
// each unpremultiplied channel alike. Beyond the first and last points it continues along the
// spline's end slopes.
class ToneCurve {
public:
    struct Point {
        double x = 0;
        double y = 0;
    };

    // At least two points with strictly ascending x.
    explicit ToneCurve(const QList<Point>& points);

    double value(double x) const;
    FrameImage apply(FrameImage image) const;
    // The same as a stage of a fused pass.
    PixelPass::StagePtr stage() const;

private:
    double splineValue(double x) const;

    QList<Point> m_points;
    std::vector<double> m_secondDerivatives;
    double m_startSlope = 0;
    double m_endSlope = 0;
    // The curve sampled over [first x, last x] for the per-pixel pass.
    std::vector<float> m_table;
};
