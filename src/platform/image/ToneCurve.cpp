#include "ToneCurve.h"

#include "platform/image/PixelPass.h"

#include <cmath>
#include <stdexcept>

namespace {

constexpr int tableSteps = 4096;

} // namespace

ToneCurve::ToneCurve(const QList<Point>& points) : m_points(points)
{
    const qsizetype n = points.size();
    if (n < 2)
        throw std::invalid_argument("A tone curve needs two points");
    for (qsizetype i = 1; i < n; ++i) {
        if (!(points[i].x > points[i - 1].x))
            throw std::invalid_argument("Tone curve points must ascend in x");
    }
    // Natural spline: second derivatives zero at both ends, tridiagonal system in between.
    m_secondDerivatives.assign(n, 0.0);
    std::vector<double> upper(n, 0.0), rhs(n, 0.0);
    for (qsizetype i = 1; i + 1 < n; ++i) {
        const double h0 = points[i].x - points[i - 1].x, h1 = points[i + 1].x - points[i].x;
        const double slope0 = (points[i].y - points[i - 1].y) / h0, slope1 = (points[i + 1].y - points[i].y) / h1;
        const double diagonal = 2 * (h0 + h1) - h0 * upper[i - 1];
        upper[i] = h1 / diagonal;
        rhs[i] = (6 * (slope1 - slope0) - h0 * rhs[i - 1]) / diagonal;
    }
    for (qsizetype i = n - 2; i >= 1; --i)
        m_secondDerivatives[i] = rhs[i] - upper[i] * m_secondDerivatives[i + 1];

    const double hStart = points[1].x - points[0].x, hEnd = points[n - 1].x - points[n - 2].x;
    m_startSlope = (points[1].y - points[0].y) / hStart - hStart * (2 * m_secondDerivatives[0] + m_secondDerivatives[1]) / 6;
    m_endSlope = (points[n - 1].y - points[n - 2].y) / hEnd + hEnd * (m_secondDerivatives[n - 2] + 2 * m_secondDerivatives[n - 1]) / 6;

    m_table.resize(tableSteps + 1);
    const double x0 = points.first().x, span = points.last().x - x0;
    for (int i = 0; i <= tableSteps; ++i)
        m_table[i] = static_cast<float>(splineValue(x0 + span * i / tableSteps));
}

double ToneCurve::splineValue(double x) const
{
    qsizetype i = 0;
    while (i + 2 < m_points.size() && x > m_points[i + 1].x)
        ++i;
    const Point& p0 = m_points[i];
    const Point& p1 = m_points[i + 1];
    const double h = p1.x - p0.x;
    const double a = (p1.x - x) / h, b = (x - p0.x) / h;
    return a * p0.y + b * p1.y
        + ((a * a * a - a) * m_secondDerivatives[i] + (b * b * b - b) * m_secondDerivatives[i + 1]) * h * h / 6;
}

double ToneCurve::value(double x) const
{
    if (x < m_points.first().x)
        return m_points.first().y + (x - m_points.first().x) * m_startSlope;
    if (x > m_points.last().x)
        return m_points.last().y + (x - m_points.last().x) * m_endSlope;
    return splineValue(x);
}

FrameImage ToneCurve::apply(FrameImage image) const
{
    return PixelPass::apply(std::move(image), stage());
}

PixelPass::StagePtr ToneCurve::stage() const
{
    const float x0 = static_cast<float>(m_points.first().x), x1 = static_cast<float>(m_points.last().x);
    const float y0 = static_cast<float>(m_points.first().y), y1 = static_cast<float>(m_points.last().y);
    const float startSlope = static_cast<float>(m_startSlope), endSlope = static_cast<float>(m_endSlope);
    const float scale = tableSteps / (x1 - x0);
    // The stage keeps its own copy of the table.
    const auto curve = [=, table = m_table](float x) {
        if (!(x >= x0))
            return x < x0 ? y0 + (x - x0) * startSlope : x; // NaN passes through
        if (x >= x1)
            return y1 + (x - x1) * endSlope;
        const float position = (x - x0) * scale;
        const int index = std::min(static_cast<int>(position), tableSteps - 1);
        const float fraction = position - static_cast<float>(index);
        return table[index] * (1.0f - fraction) + table[index + 1] * fraction;
    };
    // Unpremultiply and premultiply as vector sweeps; the table reads one channel at a time.
    return PixelPass::laneStage([curve](PixelPass::Lanes& l, int count, int, int) {
        float r[PixelPass::runLength], g[PixelPass::runLength], b[PixelPass::runLength];
        PixelPass::unpremultiplyLanes(l, count, r, g, b);
        PixelPass::mapChannels(r, g, b, count, curve);
        PixelPass::premultiplyIntoLanes(r, g, b, count, l);
    });
}
