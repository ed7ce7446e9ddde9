/*
 * Turns a title into a picture for one instant while drawing its lettering as rarely as it can.
 * Construction computes a key from the title's inputs and, for an eager title without animation,
 * draws the finished picture at once. Otherwise frame() looks up the key and active word in a
 * process-wide cache and draws on a miss. The instant's transform is returned beside the raster
 * and applied last, so motion resamples lettering already drawn.
 */
#include "VideoRenderedTitle.h"

#include "render/overlays/OverlayTrackFX.h"
#include "render/overlays/VideoTextRaster.h"

#include "model/CaptionAnimation.h"

#include "platform/image/FrameResample.h"
#include "platform/image/ProjectiveTransform.h"

#include "base/Hashing.h"
#include "base/NumberText.h"
#include "base/StoredJson.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

bool animatesWords(const VideoTitle& title)
{
    // An unset isCaption does not equal true, so such a title counts as an ordinary one.
    return title.isCaption == true && title.captionStyle && *title.captionStyle != CaptionStyle::clean;
}

// Covers the inputs that shape the raster, so a change to the title, layout, effects or size leads
// to a new key and old cache entries are simply no longer found. Absent effects are written as
// null to keep the encoding complete.
QString contentKey(const VideoTitle& title, Geometry::Size size, const VideoTextLayout& layout,
                   const std::optional<VideoVisualEffects>& effects)
{
    QByteArray text = StoredJson::serialize(title.toJson(), -1);
    text += StoredJson::serialize(layout.toJson(), -1);
    text += StoredJson::serialize(effects ? effects->toJson() : Json(nullptr), -1);
    return Hashing::sha256Hex(text) + QLatin1Char('-') + NumberText::format(size.width) + QLatin1Char('x')
           + NumberText::format(size.height);
}

std::optional<int> highlightIndex(const std::optional<qsizetype>& highlight)
{
    if (!highlight)
        return std::nullopt;
    return static_cast<int>(*highlight);
}

} // namespace

FrameImage VideoRenderedTitle::Image::frame() const
{
    // The ready-made frame holds the untransformed title, so it can stand in only when the
    // transform is the identity.
    if (!placed.isNull() && transform.isIdentity())
        return placed;
    const FrameImage source = raster.toFrame();
    if (source.isNull() || transform.isIdentity())
        return source;
    const ProjectiveTransform placement = ProjectiveTransform::affine(transform);
    // Resampling is limited to the output frame, so pixels that the transform moves outside it are
    // not computed.
    const PixelRect within{0, 0, raster.frameSize.width(), raster.frameSize.height()};
    const PixelRect covered = FrameResample::coveredExtent(source.extent(), placement, std::nullopt, within);
    if (covered.isEmpty())
        return {};
    return FrameResample::resample(source, placement, covered);
}

VideoRenderedTitle::VideoRenderedTitle(VideoTitle title, Geometry::Size size, VideoTextLayout layout,
                                       std::optional<VideoVisualEffects> effects, bool lazyRaster)
    : m_title(std::move(title)), m_size(size), m_layout(layout), m_effects(std::move(effects))
{
    // The key is needed before the early return, because lazy and animated titles look up their
    // rasters with it. It reads the members, as the parameters have been moved from.
    m_key = contentKey(m_title, m_size, m_layout, m_effects);
    if (lazyRaster || isAnimated(m_title))
        return;
    const std::optional<OverlayRaster> raster = VideoTextRaster::renderedImage(m_title, m_size, m_layout);
    if (raster) {
        m_still = OverlayTrackFX::render(*raster, m_effects, m_size);
        // Leaving `placed` empty makes frame() convert the raster here, once; later calls hand out
        // m_stillFrame.
        m_stillFrame = Image{*m_still, {}, {}}.frame();
        // Only the lettering's own box: clear pixels change nothing under source-over, and a
        // consumer converting what the title covers then converts no more than that.
        const PixelRect drawn = m_stillFrame.drawnExtent();
        if (!drawn.isEmpty())
            m_stillFrame = m_stillFrame.cropped(drawn);
    }
}

QList<VideoRenderedTitle> VideoRenderedTitle::titles(const VideoDesign& design, Geometry::Size size,
                                                     const QString& profileID, bool lazyRaster)
{
    QList<VideoRenderedTitle> rendered;
    for (const VideoTitle& title : design.visibleTitles(profileID)) {
        std::optional<VideoVisualEffects> effects = design.titleEffects(title.id);
        rendered.append(VideoRenderedTitle(title, size, title.layout(profileID), std::move(effects), lazyRaster));
    }
    return rendered;
}

LruCache<QString, OverlayRaster>& VideoRenderedTitle::cache()
{
    static LruCache<QString, OverlayRaster> shared(cacheCountLimit, cacheCostLimit);
    return shared;
}

qint64 VideoRenderedTitle::cost(Geometry::Size size)
{
    // A 1920 × 1080 frame costs 4 × 2073600 = 8294400, so six such rasters fit in cacheCostLimit
    // and a seventh does not. The 1e15 cap keeps the cast and the multiplication inside qint64.
    const double area = std::trunc(size.width * size.height);
    if (!std::isfinite(area) || area <= 0)
        return 0;
    return 4 * static_cast<qint64>(std::min(area, 1e15));
}

bool VideoRenderedTitle::isAnimated(const VideoTitle& title)
{
    // An unset motionEnabled counts as enabled, but a non-empty path is still needed for the title
    // to move.
    const bool moves = title.motionEnabled != false && title.motionPath && !title.motionPath->isEmpty();
    return moves || animatesWords(title);
}

std::optional<VideoRenderedTitle::Image> VideoRenderedTitle::frame(double seconds) const
{
    // A still ignores `seconds`, so the caller must test the title's span itself.
    if (m_still)
        return Image{*m_still, {}, m_stillFrame};
    if (!(seconds >= m_title.start && seconds < m_title.end))
        return std::nullopt;

    const CaptionPresentation presentation = CaptionAnimation::presentation(m_title, seconds);
    qsizetype word = -1;
    if (animatesWords(m_title))
        word = CaptionAnimation::activeWord(m_title, seconds).value_or(-1);

    // The index is -1 when no word is active or the title does not animate words. The key holds
    // the word but not the time, so whatever is drawn into the raster must stay the same for as
    // long as one word is active.
    const QString cacheKey = m_key + QLatin1Char('-') + QString::number(word);
    std::optional<OverlayRaster> raster = cache().object(cacheKey);
    if (!raster) {
        const std::optional<OverlayRaster> drawn = VideoTextRaster::renderedImage(
            presentation.title, m_size, m_layout, highlightIndex(presentation.highlight));
        if (!drawn)
            return std::nullopt;
        raster = OverlayTrackFX::render(*drawn, m_effects, m_size);
        cache().insert(cacheKey, *raster, cost(m_size));
    }
    // The transform is worked out anew at each call and stays out of the cache, which lets one
    // raster serve many positions.
    return Image{*raster, presentation.transform(m_size, m_layout), {}};
}
