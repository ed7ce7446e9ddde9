#pragma once

#include "platform/scene3d/Vector3.h"

#include <cstdint>
#include <vector>

// An indexed triangle mesh split into elements (one material each). Triangles wind
// counter-clockwise seen from outside; normals are per vertex.
struct TriangleMesh {
    struct Vertex {
        Vector3 position;
        Vector3 normal;
        bool operator==(const Vertex&) const = default;
    };
    struct Bounds {
        Vector3 min;
        Vector3 max;
        bool operator==(const Bounds&) const = default;
        Vector3 center() const { return (min + max) * 0.5; }
        // Whether the box spans some width and some height.
        bool hasArea() const { return min.x < max.x && min.y < max.y; }
    };

    std::vector<Vertex> vertices;
    // Per element, three vertex indices per triangle.
    std::vector<std::vector<std::uint32_t>> elements;

    std::size_t triangleCount() const;
    // The box around every vertex; a zero box for an empty mesh.
    Bounds bounds() const;
};
