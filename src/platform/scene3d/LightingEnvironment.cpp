/*
 * Prepares blurred light maps from a panorama so that shading needs only a lookup by direction.
 * The constructor shrinks the picture in two steps and convolves the smaller map into the diffuse
 * one; reflections() convolves one of the two on demand and caches the result by roughness. Both
 * blurs use convolved, which visits each source texel for each target texel and is affordable only
 * because the maps are small.
 */
#include "LightingEnvironment.h"

#include <opencv2/core/utility.hpp>

#include <algorithm>
#include <cmath>

namespace {

// Box-filtered copy of `source` at a smaller size.
LightingEnvironment::Map reduced(const LightingEnvironment::Map& source, int width, int height)
{
    LightingEnvironment::Map result(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // At least one source texel is read even when the target is larger: from 10 to 32
            // columns, x = 5 gives x0 = 1 and x1 = 2. From 300 to 128, x = 1 averages columns 2
            // and 3.
            const int x0 = x * source.width() / width, x1 = std::max(x0 + 1, (x + 1) * source.width() / width);
            const int y0 = y * source.height() / height, y1 = std::max(y0 + 1, (y + 1) * source.height() / height);
            Vector3 sum;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    sum += source.texel(sx, sy);
            result.setTexel(x, y, sum * (1.0 / ((x1 - x0) * (y1 - y0))));
        }
    return result;
}

// Each target texel: the source weighted by lobe(cosine to the texel's direction) and solid angle.
template <typename Lobe>
LightingEnvironment::Map convolved(const LightingEnvironment::Map& source, int width, int height, Lobe lobe)
{
    struct Sample {
        Vector3 direction;
        Vector3 light;
        double solidAngle;
    };
    std::vector<Sample> samples;
    samples.reserve(static_cast<std::size_t>(source.width()) * source.height());
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            samples.push_back({source.direction(x, y), source.texel(x, y), source.solidAngle(y)});

    LightingEnvironment::Map result(width, height);
    // Each target row is written by one thread and the samples are only read, so no lock is
    // needed.
    cv::parallel_for_(cv::Range(0, height), [&](const cv::Range& rows) {
        for (int y = rows.start; y < rows.end; ++y)
            for (int x = 0; x < width; ++x) {
                const Vector3 axis = result.direction(x, y);
                Vector3 sum;
                double weights = 0;
                const Sample* nearest = &samples.front();
                double nearestCosine = -2;
                for (const Sample& s : samples) {
                    const double cosine = axis.dot(s.direction);
                    if (cosine > nearestCosine) {
                        nearestCosine = cosine;
                        nearest = &s;
                    }
                    const double w = lobe(cosine);
                    if (w > 0) {
                        sum += s.light * (w * s.solidAngle);
                        weights += w * s.solidAngle;
                    }
                }
                // Dividing by the summed weights keeps brightness: a uniform surrounding comes out
                // unchanged for any lobe. A lobe narrower than the texel spacing may catch no
                // sample, and then the nearest texel is used.
                result.setTexel(x, y, weights > 0 ? sum * (1 / weights) : nearest->light);
            }
    });
    return result;
}

} // namespace

LightingEnvironment::Map::Map(int width, int height)
    : m_width(std::max(width, 1)), m_height(std::max(height, 1)),
      m_texels(static_cast<std::size_t>(m_width) * m_height)
{
}

Vector3 LightingEnvironment::directionOf(double u, double v)
{
    // The middle of the map (0.5, 0.5) gives -z, and u = 0.75 at the same height gives +x.
    // Map::sample inverts this formula, so the two must change together.
    const double longitude = (u - 0.5) * 2 * M_PI, latitude = (v - 0.5) * M_PI;
    return {std::sin(longitude) * std::cos(latitude), std::sin(latitude), -std::cos(longitude) * std::cos(latitude)};
}

Vector3 LightingEnvironment::Map::direction(int x, int y) const
{
    return directionOf((x + 0.5) / m_width, (y + 0.5) / m_height);
}

double LightingEnvironment::Map::solidAngle(int y) const
{
    const double latitude = ((y + 0.5) / m_height - 0.5) * M_PI;
    // Rows shrink towards the poles by the cosine of the latitude; without it the poles would
    // weigh far too much in a convolution.
    return (2 * M_PI / m_width) * (M_PI / m_height) * std::cos(latitude);
}

Vector3 LightingEnvironment::Map::sample(const Vector3& d) const
{
    const double u = std::atan2(d.x, -d.z) / (2 * M_PI) + 0.5;
    // Rounding can push d.y slightly past 1, where asin returns NaN.
    const double v = std::asin(std::clamp(d.y, -1.0, 1.0)) / M_PI + 0.5;
    const double fx = u * m_width - 0.5, fy = std::clamp(v * m_height - 0.5, 0.0, m_height - 1.0);
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(fy);
    const double tx = fx - x0, ty = fy - y0;
    // Columns wrap around the seam: at width 32, u = 0 gives fx = -0.5 and x0 = -1, so columns 31
    // and 0 are mixed equally. Rows stop at the poles instead.
    const int xa = ((x0 % m_width) + m_width) % m_width, xb = (xa + 1) % m_width;
    const int ya = y0, yb = std::min(y0 + 1, m_height - 1);
    return (texel(xa, ya) * (1 - tx) + texel(xb, ya) * tx) * (1 - ty) + (texel(xa, yb) * (1 - tx) + texel(xb, yb) * tx) * ty;
}

LightingEnvironment::LightingEnvironment(const FrameImage& picture)
    : m_source(std::max(picture.width(), 1), std::max(picture.height(), 1)), m_coarse(1, 1), m_diffuse(1, 1)
{
    for (int y = 0; y < picture.height(); ++y) {
        const Rgba* row = picture.row(y);
        for (int x = 0; x < picture.width(); ++x)
            m_source.setTexel(x, y, {row[x].r, row[x].g, row[x].b});
    }
    if (m_source.width() > 128)
        m_source = reduced(m_source, 128, 64);
    m_coarse = reduced(m_source, 32, 16);
    m_diffuse = convolved(m_coarse, 32, 16, [](double cosine) { return std::max(cosine, 0.0); });
}

std::shared_ptr<const LightingEnvironment::Map> LightingEnvironment::reflections(double roughness) const
{
    // The lock is held while a map is made, so a second caller with the same roughness waits for
    // it instead of making another; callers with other values wait too.
    std::lock_guard lock(m_mutex);
    auto found = m_reflections.find(roughness);
    if (found != m_reflections.end())
        return found->second;
    // A Phong lobe matched to the microfacet width alpha = roughness².
    const double alpha = std::max(roughness * roughness, 0.01);
    // Roughness 0.5 gives alpha 0.25 and power 30; roughness 1 gives 0, raised to 1.
    const double power = std::clamp(2 / (alpha * alpha) - 2, 1.0, 20000.0);
    // At the cutoff the lobe has fallen to exp(-16), about 1e-7, so the rest is skipped. For
    // powers up to 16 the cutoff is not positive, and the test for cosine > 0 limits the lobe to
    // the front half.
    const double cutoff = 1 - 16 / power;
    const auto lobe = [power, cutoff](double cosine) { return cosine > cutoff && cosine > 0 ? std::exp(power * (cosine - 1)) : 0.0; };
    // A wide lobe blurs away fine detail, so the coarse map's 512 texels suffice; a narrow one
    // needs the finer source.
    auto map = std::make_shared<const Map>(power < 64 ? convolved(m_coarse, 64, 32, lobe) : convolved(m_source, 64, 32, lobe));
    m_reflections.emplace(roughness, map);
    return map;
}
