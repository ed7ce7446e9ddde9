#pragma once

#include "platform/scene3d/LightingEnvironment.h"
#include "platform/scene3d/TriangleMesh.h"
#include "platform/scene3d/Vector3.h"

#include <memory>
#include <vector>

// What one frame shows: a mesh turned about a pivot, its materials, directional lights, an
// optional lighting environment and an orthographic camera looking down -z.
struct Scene3D {
    // A physically based surface.
    struct Material {
        Vector3 baseColor{1, 1, 1}; // linear light
        double metalness = 0;
        double roughness = 0.5;
        bool operator==(const Material&) const = default;
    };
    // Light arriving from far away along `direction` (the way it travels).
    struct Light {
        Vector3 direction{0, 0, -1};
        Vector3 color{1, 1, 1};
        // 1000 lights a white matte surface that faces the light to full brightness.
        double intensity = 1000;
        bool operator==(const Light&) const = default;
    };
    struct Camera {
        // x and y: the point shown at the image centre.
        Vector3 position;
        // Half the visible height in scene units.
        double orthographicScale = 1;
        bool operator==(const Camera&) const = default;
    };

    std::shared_ptr<const TriangleMesh> mesh;
    // A mesh point p appears at rotation · (p − pivot).
    Vector3 pivot;
    Matrix3 rotation;
    // One material per mesh element; elements past the end use the last.
    std::vector<Material> materials;
    std::vector<Light> lights;
    std::shared_ptr<const LightingEnvironment> environment;
    double environmentIntensity = 1;
    Camera camera;
};
