/*
 * Both queries walk the whole mesh on each call and cache nothing, so callers with large meshes
 * should keep the result.
 */
#include "TriangleMesh.h"

#include <algorithm>

std::size_t TriangleMesh::triangleCount() const
{
    std::size_t count = 0;
    for (const auto& element : elements)
        count += element.size() / 3;
    return count;
}

TriangleMesh::Bounds TriangleMesh::bounds() const
{
    if (vertices.empty())
        return {};
    // Starts from a real vertex; starting from zero would stretch the box to the origin.
    Bounds box{vertices.front().position, vertices.front().position};
    for (const Vertex& v : vertices) {
        box.min = {std::min(box.min.x, v.position.x), std::min(box.min.y, v.position.y),
                   std::min(box.min.z, v.position.z)};
        box.max = {std::max(box.max.x, v.position.x), std::max(box.max.y, v.position.y),
                   std::max(box.max.z, v.position.z)};
    }
    return box;
}
