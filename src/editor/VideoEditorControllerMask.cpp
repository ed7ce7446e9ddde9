/*
 * Maps the corners of a clip's picture to viewport points through one chain of transforms: source
 * to canvas by the framing, then the clip's own scale, rotation and offset, then the output's crop
 * stretched over the viewport. One overload does this arithmetic from plain values; the other
 * gathers those values for a clip at the playhead, taking sizes from the preview's current
 * instruction and the placement from the given design. Whatever cannot be found or is not valid
 * gives no geometry rather than an error.
 */
#include "VideoEditorController.h"

#include "controller/VideoPlayheadFrame.h"

#include "effects/CreatorGuidedGeometry.h"

#include "base/UserFacingError.h"

#include <algorithm>
#include <numbers>

// Where a clip's picture lies over a preview on screen, for mask handles and clip picking.

namespace {

// A NaN side fails the comparison too, so it is refused like zero, which keeps the divisions and
// fractions below meaningful.
bool positive(Geometry::Size size)
{
    return size.width > 0 && size.height > 0;
}

} // namespace

std::optional<CreatorMaskGeometry> VideoEditorController::maskGeometry(Geometry::Size source,
                                                                       const VideoFraming& framing,
                                                                       Geometry::Size canvas, Geometry::Size output,
                                                                       Geometry::Size viewport, double scale,
                                                                       double rotation, double offsetX, double offsetY)
{
    using Geometry::AffineTransform;
    if (!positive(source) || !positive(canvas) || !positive(output) || !positive(viewport))
        return std::nullopt;
    try {
        // Throws on framing values it does not accept; here that just means there is no geometry
        // to show.
        framing.validated(false);
    } catch (const UserFacingError&) {
        return std::nullopt;
    }
    const std::optional<Geometry::Rect> crop = CreatorGuidedGeometry::cropRectangle(canvas, output);
    if (!crop || crop->isEmpty())
        return std::nullopt;

    // Source and canvas are bottom-left pixel spaces; the viewport is top-left.
    const double w = canvas.width, h = canvas.height;
    // The canvas centre is moved to the origin first, so scale and rotation act around it. As y
    // points up here, rotation and offsetY are negated: on a 1920 x 1080 canvas, offsets of 0.25
    // and 0.25 take the centre from (960, 540) to (1440, 270), right and down.
    const AffineTransform clip = AffineTransform::translation(-w / 2, -h / 2)
                                     .concatenating(AffineTransform::scale(scale, scale))
                                     .concatenating(AffineTransform::rotation(-rotation * std::numbers::pi / 180))
                                     .concatenating(AffineTransform::translation(w / 2 + w * offsetX,
                                                                                 h / 2 - h * offsetY));
    // Moves the crop's corner to the origin, scales to the viewport and flips y last, since the
    // flip uses the viewport's height. With a 1080 x 1080 crop at (420, 0) and a 540 x 540
    // viewport, canvas point (1440, 270) becomes (510, 135), then (510, 405).
    const AffineTransform shown =
        AffineTransform::translation(-crop->minX(), -crop->minY())
            .concatenating(AffineTransform::scale(viewport.width / crop->size.width,
                                                  viewport.height / crop->size.height))
            .concatenating(Geometry::flipTransform(viewport.height));
    const AffineTransform placement = framing.transform(source, canvas).concatenating(clip).concatenating(shown);

    QList<Geometry::Point> corners;
    // The framing's distortion points are used instead of the plain source corners, so the outline
    // follows a distorted picture. They are fractions of the source measured from the top, hence
    // the flip before the placement.
    for (const FramingPoint& point : framing.distortion.points) {
        const Geometry::Point fraction{source.width * point.x, source.height * point.y};
        corners.append(placement.apply(Geometry::flipped(fraction, source.height)));
    }
    CreatorMaskGeometry geometry(corners);
    if (!geometry.valid())
        return std::nullopt;
    return geometry;
}

std::optional<CreatorMaskGeometry> VideoEditorController::maskGeometry(const QUuid& clipID, const QString& profileID,
                                                                       Geometry::Size viewport,
                                                                       const VideoDesign& design) const
{
    if (!positive(viewport))
        return std::nullopt;
    const std::shared_ptr<MediaPlayer> player = m_players.value(profileID);
    const std::shared_ptr<MediaPlayerItem> item = player ? player->currentItem() : nullptr;
    if (!item)
        return std::nullopt;
    const std::shared_ptr<const VideoFrameInstruction> instruction = VideoPlayheadFrame::instruction(*item, m_position);
    if (!instruction)
        return std::nullopt;
    const QList<VideoFrameLayer>& layers = instruction->layers();
    // The layer must be in the instruction at the playhead, so a clip that is not part of that
    // frame has no geometry even though the design contains it.
    const auto layer = std::find_if(layers.cbegin(), layers.cend(),
                                    [&](const VideoFrameLayer& candidate) { return candidate.clipID == clipID; });
    if (layer == layers.cend())
        return std::nullopt;
    const auto clip = std::find_if(design.clips.cbegin(), design.clips.cend(),
                                   [&](const VideoClip& candidate) { return candidate.id == clipID; });
    if (clip == design.clips.cend())
        return std::nullopt;
    const QList<VideoOutputProfile> profiles = design.profiles();
    const auto profile = std::find_if(profiles.cbegin(), profiles.cend(),
                                      [&](const VideoOutputProfile& candidate) { return candidate.id() == profileID; });
    if (profile == profiles.cend())
        return std::nullopt;
    // Framing can differ by output and change over time, so it is taken for this profile at the
    // clip's source time under the playhead, not at the timeline position.
    const VideoFraming framing = clip->framing(*profile).atSourceTime(clip->sourceTime(m_position));
    return maskGeometry(layer->sourceSize, framing, instruction->size(), instruction->outputSize(), viewport,
                        clip->scale, clip->rotation, clip->offsetX, clip->offsetY);
}
