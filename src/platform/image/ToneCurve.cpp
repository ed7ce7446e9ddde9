/*
 * Fits a natural cubic spline through control points and evaluates it either directly, one value
 * at a time, or from a sampled table over runs of pixels. The constructor solves for the second
 * derivatives first, then derives the end slopes and the table from them. value() works in double
 * on the spline itself, whereas apply() and stage() interpolate linearly in the table, so the two
 * paths can differ slightly.
 */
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
    // The negated comparison refuses a NaN coordinate as well as equal or falling ones; equal x
    // would divide by zero below.
    for (qsizetype i = 1; i < n; ++i) {
        if (!(points[i].x > points[i - 1].x))
            throw std::invalid_argument("Tone curve points must ascend in x");
    }
    // Natural spline: second derivatives zero at both ends, tridiagonal system in between.
    m_secondDerivatives.assign(n, 0.0);
    std::vector<double> upper(n, 0.0), rhs(n, 0.0);
    // Forward elimination over the inner points; the zeros at index 0 carry the natural start
    // condition. For (0,0), (1,1), (2,0) the slopes are 1 and -1, the diagonal is 4 and rhs[1] = 6
    // × -2 / 4 = -3. Two points skip the loop and give a straight line.
    for (qsizetype i = 1; i + 1 < n; ++i) {
        const double h0 = points[i].x - points[i - 1].x, h1 = points[i + 1].x - points[i].x;
        const double slope0 = (points[i].y - points[i - 1].y) / h0, slope1 = (points[i + 1].y - points[i].y) / h1;
        const double diagonal = 2 * (h0 + h1) - h0 * upper[i - 1];
        upper[i] = h1 / diagonal;
        rhs[i] = (6 * (slope1 - slope0) - h0 * rhs[i - 1]) / diagonal;
    }
    // Back substitution runs from right to left because each value needs its right neighbour,
    // starting from the zero at the last point.
    for (qsizetype i = n - 2; i >= 1; --i)
        m_secondDerivatives[i] = rhs[i] - upper[i] * m_secondDerivatives[i + 1];

    // The spline's derivative at both ends; the example above gives 1 + 3 / 6 = 1.5 and -1 - 3 / 6
    // = -1.5.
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

namespace {

// The curve over a run of pixels, eight at a time, each unpremultiplied channel alike.
struct CurveRun {
    float x0, x1, y0, y1, startSlope, endSlope, scale;
    std::vector<float> table; // the stage's own copy

    template <int N>
    VT_VECTOR_INLINE VectorMath::Floats<N> operator()(const VectorMath::Floats<N>& x) const
    {
        using namespace VectorMath;
        // x1 itself counts as outside, where the upper extension gives exactly y1. Outside lanes,
        // NaN included, read position 0 instead, because gather loads from the table for every
        // lane.
        const Mask<N> inside = (x >= x0) & (x < x1);
        const Floats<N> position = (select(inside, x, x0) - x0) * scale;
        // Rounding may lift the position to 4096; holding the index at 4095 keeps the following
        // sample inside the table, with a fraction of 1.
        const Ints<N> index = min(truncated(position), tableSteps - 1);
        const Floats<N> fraction = position - toFloats(index);
        const Floats<N> sampled = gather(table.data(), index) * (1.0f - fraction) + gather(table.data() + 1, index) * fraction;
        const Floats<N> below = y0 + (x - x0) * startSlope, above = y1 + (x - x1) * endSlope;
        // NaN passes through.
        return select(inside, sampled, select(x >= x1, above, select(x < x0, below, x)));
    }

    template <typename Isa>
    void operator()(PixelPass::Lanes& lanes, int count, int, int, Isa) const
    {
        constexpr int n = Isa::width;
        // The last step may run past count; runs are padded to a multiple of the widest vector.
        for (int i = 0; i < count; i += n) {
            const VectorMath::RgbaLanes<n> p = PixelPass::loadPixels<n>(lanes, i);
            const VectorMath::RgbLanes<n> c = PixelPass::unpremultiplied(p);
            PixelPass::storePixels(lanes, i, PixelPass::premultiplied(VectorMath::RgbLanes<n>{(*this)(c.r), (*this)(c.g), (*this)(c.b)}, p));
        }
    }
};

} // namespace

PixelPass::StagePtr ToneCurve::stage() const
{
    const float x0 = static_cast<float>(m_points.first().x), x1 = static_cast<float>(m_points.last().x);
    return PixelPass::laneStage(CurveRun{x0, x1, static_cast<float>(m_points.first().y), static_cast<float>(m_points.last().y),
                                         static_cast<float>(m_startSlope), static_cast<float>(m_endSlope),
                                         tableSteps / (x1 - x0), m_table});
}
