/*
 * Answers what a preview tile shows, what it accepts and what lies under a point, without changing
 * the design. clipCandidates and pickClip belong together: the first puts the topmost clip in
 * front, and the second relies on that order both for overlapping pictures and for its fallback.
 * Tile sizes and points are in the same units, while crop guides start as fractions and are scaled
 * to the tile.
 */
#include "viewer/PreviewHitTesting.h"

#include "effects/CreatorGuidedGeometry.h"
#include "model/VideoDesign.h"
#include "render/compositor/VideoFrameInstruction.h"

#include "base/EnumRaw.h"

#include <algorithm>

namespace PreviewHitTesting {

bool formatIsAffected(const VideoDesign& design, const QString& profileID, const QString& editedID)
{
    if (profileID == editedID)
        return true;
    if (design.localEditDestination(editedID))
        return false;
    return !design.localEditDestination(profileID);
}

Geometry::Size overlaySize(Geometry::Size tile, bool guidedCanvas, bool referenceCanvas)
{
    if (!guidedCanvas || referenceCanvas)
        return tile;
    // At most one side grows. A 90 × 160 tile becomes about 284 × 160, because 90 / (16/9) is
    // below 160.
    return {std::max(tile.width, tile.height * CreatorGuidedGeometry::aspect),
            std::max(tile.height, tile.width / CreatorGuidedGeometry::aspect)};
}

bool takesPointer(const PointerState& state)
{
    if ((state.playing && !state.motionActive) || state.locked)
        return false;
    if (state.preparingMotion || state.pendingMotionStart)
        return false;
    return state.tool == EditorTool::select && !state.framingOpen
        && state.workspace != CreatorEditingWorkspace::mask;
}

QList<QUuid> clipCandidates(const VideoFrameInstruction& instruction)
{
    QList<QUuid> candidates;
    const QList<VideoFrameLayer>& layers = instruction.layers();
    // Layers are stored bottom to top, hence the reverse walk.
    for (auto layer = layers.crbegin(); layer != layers.crend(); ++layer) {
        if (layer->clipID)
            candidates.append(*layer->clipID);
    }
    return candidates;
}

std::optional<QUuid> pickClip(const QList<QUuid>& candidates, const ClipGeometry& geometry, Geometry::Point point)
{
    if (candidates.isEmpty())
        return std::nullopt;
    for (const QUuid& candidate : candidates) {
        // A clip without geometry is passed over here, yet can still be returned by the fallback
        // if it is the topmost.
        const std::optional<CreatorMaskGeometry> placed = geometry(candidate);
        if (!placed)
            continue;
        // The point is mapped back into the clip's own picture; both no result and an invalid
        // point count as a miss.
        const std::optional<CreatorMaskPoint> source = placed->sourcePoint(point, false);
        if (source && source->valid())
            return candidate;
    }
    return candidates.first();
}

QList<CropGuide> cropGuides(const VideoDesign& design, const VideoOutputProfile& tile, Geometry::Size size)
{
    QList<CropGuide> guides;
    for (const VideoOutputProfile& profile : design.profiles()) {
        if (!CreatorGuidedGeometry::sharesComposition(design, tile, profile))
            continue;
        const std::optional<Geometry::Rect> guide = CreatorGuidedGeometry::normalizedGuide(
            {16, 9}, {double(profile.settings.width()), double(profile.settings.height())});
        if (!guide)
            continue;
        // With a tile 800 wide, a guide from 0.25 to 0.75 is 400 wide and starts at 800 × 0.5 −
        // 200 = 200.
        const Geometry::Size extent{size.width * guide->size.width, size.height * guide->size.height};
        const Geometry::Rect rect{{size.width * guide->midX() - extent.width / 2,
                                   size.height * guide->midY() - extent.height / 2},
                                  extent};
        // The label sits a fixed 20 right of and 9 below the guide's top-left corner, whatever the
        // tile's size.
        guides.append({profile.id(), rawValue(profile.settings.aspect), rect,
                       {size.width * guide->minX() + 20, size.height * guide->minY() + 9}});
    }
    return guides;
}

} // namespace PreviewHitTesting
