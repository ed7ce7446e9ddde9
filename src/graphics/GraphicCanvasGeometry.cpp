/*
 * Converts between layer placements, which are fractions of the canvas, and view coordinates.
 * box() is the common base: contains() tests against it, hitLayer() calls contains() for each
 * visible layer it reaches, and selectionOutline() returns it. The functions keep no state, so
 * drawing and pointer handling agree as long as both pass the same bounds.
 */
#include "GraphicCanvasGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace GraphicCanvasGeometry {

Geometry::Size canvasSize(const Geometry::Size& offered, GraphicFormat format)
{
    const double r = ratio(format);
    // The smaller of the width the height permits and the width on offer wins. For 332 by 232 and
    // a ratio of 1 that is min(200, 300), a canvas of 200 by 200. The inner limits of 1 keep a
    // space smaller than the margins from giving a negative size.
    const double width = std::min(std::max(offered.height - 2 * margin, 1.0) * r,
                                  std::max(offered.width - 2 * margin, 1.0));
    Geometry::Size result{width, width / r};
    // A tiny space still gives a canvas that can be seen and clicked.
    const double shorter = std::min(result.width, result.height);
    // Dividing both sides by the same number keeps the aspect: with a ratio of 0.5 in a 10 by 10
    // space, 0.5 by 1 becomes 1 by 2.
    if (shorter < 1) {
        result.width /= shorter;
        result.height /= shorter;
    }
    return result;
}

Geometry::Rect box(const GraphicLayout& placement, const Geometry::Size& bounds)
{
    return placement.rect(bounds);
}

bool contains(const GraphicLayout& placement, const Geometry::Size& bounds, Geometry::Point point)
{
    const Geometry::Rect rect = box(placement, bounds);
    const double cx = rect.midX();
    const double cy = rect.midY();
    // Undo the layer's turn about its centre, then test the upright box.
    const double radians = -placement.rotation * std::numbers::pi / 180;
    const double dx = point.x - cx;
    const double dy = point.y - cy;
    // At a rotation of 90, a point 10 below the centre is tested as a point 10 to its right.
    const Geometry::Point upright{cx + dx * std::cos(radians) - dy * std::sin(radians),
                                  cy + dx * std::sin(radians) + dy * std::cos(radians)};
    return rect.contains(upright);
}

std::optional<QUuid> hitLayer(const GraphicDesign& design, const Geometry::Size& bounds, Geometry::Point point)
{
    // Layers are stored bottom first, so the search runs backwards. The signed index lets an empty
    // list start at -1 and skip the loop.
    for (qsizetype index = design.layers.size() - 1; index >= 0; --index) {
        const GraphicLayer& layer = design.layers.at(index);
        if (!layer.visible)
            continue;
        if (contains(layer.placement(design.format), bounds, point))
            return layer.id;
    }
    return std::nullopt;
}

std::optional<Geometry::Rect> selectionOutline(const GraphicDesign& design, const std::optional<QUuid>& selected,
                                               const Geometry::Size& bounds)
{
    if (!selected)
        return std::nullopt;
    const auto found = std::find_if(design.layers.cbegin(), design.layers.cend(),
                                    [&](const GraphicLayer& layer) { return layer.id == *selected; });
    if (found == design.layers.cend() || !found->visible)
        return std::nullopt;
    return box(found->placement(design.format), bounds);
}

std::optional<GraphicLayout> dragged(const GraphicLayout& initial, Geometry::Point start, Geometry::Point pointer,
                                     const Geometry::Size& bounds)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(bounds.width > 0) || !(bounds.height > 0))
        return std::nullopt;
    GraphicLayout moved = initial;
    // Measured from the start of the drag, not from the last step, so a pointer that overshoots
    // and returns brings the layer back with it. On a canvas 400 wide, 100 to the right moves 0.5
    // to 0.75, and 500 would give 1.75 and stops at 1.5.
    moved.x = std::clamp(initial.x + (pointer.x - start.x) / bounds.width, lowestCentre, highestCentre);
    moved.y = std::clamp(initial.y + (pointer.y - start.y) / bounds.height, lowestCentre, highestCentre);
    return moved;
}

} // namespace GraphicCanvasGeometry
