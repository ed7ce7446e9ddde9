#pragma once

#include "platform/image/FrameImage.h"
#include "platform/scene3d/Vector3.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

// Image-based ambient light from a latitude-longitude picture of the surroundings: the left edge
// faces +z, the middle -z, the bottom row straight down. Gives the diffuse light arriving at a
// surface and the blurred reflections seen by surfaces of a given roughness.
class LightingEnvironment {
public:
    // A small latitude-longitude map of linear RGB, sampled bilinearly.
    class Map {
    public:
        Map(int width, int height);
        int width() const { return m_width; }
        int height() const { return m_height; }
        Vector3 texel(int x, int y) const { return m_texels[static_cast<std::size_t>(y) * m_width + x]; }
        void setTexel(int x, int y, const Vector3& value) { m_texels[static_cast<std::size_t>(y) * m_width + x] = value; }
        // Colour seen in direction `direction` (unit length).
        Vector3 sample(const Vector3& direction) const;
        // The unit direction through the centre of a texel, and the solid angle it covers.
        Vector3 direction(int x, int y) const;
        double solidAngle(int y) const;

    private:
        int m_width;
        int m_height;
        std::vector<Vector3> m_texels;
    };

    // `picture` holds linear premultiplied light; alpha is ignored.
    explicit LightingEnvironment(const FrameImage& picture);

    // Light leaving a white matte surface with this normal (irradiance ÷ π).
    Vector3 diffuse(const Vector3& normal) const { return m_diffuse.sample(normal); }
    // The surroundings blurred for a surface of this roughness (0 ... 1); made on first use and
    // kept. Safe to call from several threads.
    std::shared_ptr<const Map> reflections(double roughness) const;

    // The unit direction at map coordinates u (left to right) and v (bottom to top), each 0 ... 1.
    static Vector3 directionOf(double u, double v);

private:
    Map m_source;
    Map m_coarse;
    Map m_diffuse;
    mutable std::mutex m_mutex;
    mutable std::map<double, std::shared_ptr<const Map>> m_reflections;
};
