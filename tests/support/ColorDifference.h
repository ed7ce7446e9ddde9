/*
 * Measures how far apart two pictures look, as the mean, 99th percentile and largest of their
 * per-pixel colour differences. Each pixel goes from 8-bit channels to encoded values in 0 to 1,
 * then to linear light, then to CIELAB, where the CIEDE2000 formula compares it with its
 * counterpart. The functions share no state, so each stage can also be called alone with values in
 * the form it expects.
 */
#pragma once

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

// CIEDE2000 between colours and pictures whose values are BT.709-encoded, as a BT.1886 display
// (gamma 2.4) shows them.
namespace ColorDifference {

// CIELAB (D65) of linear BT.709 light, 1 = white.
inline std::array<double, 3> labOfLinear(double r, double g, double b)
{
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047, y = 0.2126 * r + 0.7152 * g + 0.0722 * b,
                 z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    // The straight segment replaces the cube root near black, where that grows too steep; zero
    // light gives 16/116, hence a lightness of exactly 0.
    const auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// CIELAB of encoded BT.709 values in 0 to 1.
inline std::array<double, 3> labOfEncoded(double r, double g, double b)
{
    // Clamping also keeps a negative value away from pow, which returns NaN for a negative base
    // with a fractional exponent.
    const auto linear = [](double e) { return std::pow(std::clamp(e, 0.0, 1.0), 2.4); };
    return labOfLinear(linear(r), linear(g), linear(b));
}

inline std::array<double, 3> lab(QRgb pixel)
{
    return labOfEncoded(qRed(pixel) / 255.0, qGreen(pixel) / 255.0, qBlue(pixel) / 255.0);
}

// CIEDE2000 between two CIELAB colours.
inline double deltaE2000(const std::array<double, 3>& first, const std::array<double, 3>& second)
{
    const double pi = M_PI;
    const auto [l1, a1, b1] = first;
    const auto [l2, a2, b2] = second;
    const double c1 = std::hypot(a1, b1), c2 = std::hypot(a2, b2), meanC = (c1 + c2) / 2;
    // Stretches a* for weak colours: by 1.5 at zero chroma, by almost nothing at high chroma.
    const double g = 0.5 * (1 - std::sqrt(std::pow(meanC, 7) / (std::pow(meanC, 7) + std::pow(25.0, 7))));
    const double ap1 = (1 + g) * a1, ap2 = (1 + g) * a2;
    const double cp1 = std::hypot(ap1, b1), cp2 = std::hypot(ap2, b2);
    const auto hue = [pi](double b, double a) {
        if (a == 0 && b == 0)
            return 0.0;
        const double h = std::atan2(b, a);
        // Hues lie in 0 to 2 pi, which the wrap-around steps below rely on.
        return h < 0 ? h + 2 * pi : h;
    };
    const double hp1 = hue(b1, ap1), hp2 = hue(b2, ap2);
    const double dL = l2 - l1, dC = cp2 - cp1;
    double dh = 0;
    if (cp1 * cp2 != 0) {
        // Takes the short way round the circle: from 350 to 20 degrees is -330, which becomes 30.
        dh = hp2 - hp1;
        if (dh > pi)
            dh -= 2 * pi;
        else if (dh < -pi)
            dh += 2 * pi;
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(dh / 2);
    const double meanL = (l1 + l2) / 2, meanCp = (cp1 + cp2) / 2;
    // A grey has hue 0, so with one the plain sum is already the other colour's hue and must not
    // be halved. Otherwise 350 and 20 degrees sum to 370, less 360 is 10, and the mean is 5.
    double meanH = hp1 + hp2;
    if (cp1 * cp2 != 0) {
        if (std::abs(hp1 - hp2) > pi)
            meanH += meanH < 2 * pi ? 2 * pi : -2 * pi;
        meanH /= 2;
    }
    const double t = 1 - 0.17 * std::cos(meanH - pi / 6) + 0.24 * std::cos(2 * meanH)
                     + 0.32 * std::cos(3 * meanH + pi / 30) - 0.20 * std::cos(4 * meanH - 63 * pi / 180);
    const double dTheta = 30 * pi / 180 * std::exp(-std::pow((meanH * 180 / pi - 275) / 25, 2));
    const double rc = 2 * std::sqrt(std::pow(meanCp, 7) / (std::pow(meanCp, 7) + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * std::pow(meanL - 50, 2) / std::sqrt(20 + std::pow(meanL - 50, 2));
    const double sc = 1 + 0.045 * meanCp, sh = 1 + 0.015 * meanCp * t;
    const double rt = -std::sin(2 * dTheta) * rc;
    // The last term needs the signs of dC and dH, so neither may be made absolute earlier.
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2)
                     + rt * (dC / sc) * (dH / sh));
}

// The huge defaults make a comparison that could not take place fail an upper limit instead of
// passing as a match.
struct Difference {
    double mean = 1e9;
    double p99 = 1e9;
    double worst = 1e9;
};

// Mean, 99th percentile and largest of a list of differences.
inline Difference summary(std::vector<double> values)
{
    if (values.empty())
        return {};
    Difference d;
    double sum = 0;
    for (double v : values)
        sum += v;
    d.mean = sum / double(values.size());
    d.worst = *std::max_element(values.begin(), values.end());
    // Reorders the list, which is this function's own copy. Of 200 values, index 198 is the second
    // largest.
    std::nth_element(values.begin(), values.begin() + ptrdiff_t(values.size() * 99 / 100), values.end());
    d.p99 = values[values.size() * 99 / 100];
    return d;
}

// CIEDE2000 between two pictures of one size, pixel by pixel.
inline Difference difference(const QImage& actual, const QImage& expected)
{
    const QImage a = actual.convertToFormat(QImage::Format_RGB32), b = expected.convertToFormat(QImage::Format_RGB32);
    // A null expected picture is caught by the size test, since the actual one is not null by
    // then.
    if (a.isNull() || a.size() != b.size())
        return {};
    std::vector<double> values;
    values.reserve(size_t(a.width()) * size_t(a.height()));
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            values.push_back(deltaE2000(lab(p[x]), lab(q[x])));
    }
    return summary(std::move(values));
}

} // namespace ColorDifference
