/*
 * Builds the fixed description of one time slice: the constructor takes over the layers and
 * project, works out which composition tracks must be decoded, and uses the given titles or
 * renders its own, where a failure costs the titles but not the slice.
 */
#include "VideoFrameInstruction.h"

#include <exception>
#include <utility>

namespace {

QList<VideoRenderedTitle> titlesOrNone(const VideoDesign& design, Geometry::Size size, const QString& profileID)
{
    try {
        return VideoFrameInstruction::renderTitles(design, size, profileID);
    } catch (const std::exception&) {
        // One failing title empties the whole list, as renderTitles returns nothing once it
        // throws.
        return {};
    }
}

} // namespace

VideoFrameInstruction::VideoFrameInstruction(MediaTimeRange range, QList<VideoFrameLayer> layers, VideoDesign design,
                                             Geometry::Size size, QString profileID, bool cacheForInteraction,
                                             std::optional<QList<VideoRenderedTitle>> titleImages,
                                             QList<GraphicImage> graphicImages, std::optional<qint32> clockTrackID,
                                             std::optional<Geometry::Size> outputSize)
    : m_timeRange(range),
      m_clockTrackID(clockTrackID),
      m_layers(std::move(layers)),
      m_design(std::move(design)),
      m_size(size),
      m_outputSize(outputSize.value_or(size)),
      m_profileID(std::move(profileID)),
      m_cacheForInteraction(cacheForInteraction),
      m_graphicImages(std::move(graphicImages))
{
    for (const VideoFrameLayer& layer : m_layers) {
        if (layer.readsCompositionTrack())
            m_requiredSourceTrackIDs.append(layer.trackID);
    }
    // Added even when a layer already reads the same track.
    if (m_clockTrackID)
        m_requiredSourceTrackIDs.append(*m_clockTrackID);
    // Reads the members because the design and profile parameters have been moved from. A given
    // but empty list counts as given, so nothing is rendered.
    m_titleImages = titleImages ? std::move(*titleImages) : titlesOrNone(m_design, m_size, m_profileID);
}

QList<VideoRenderedTitle> VideoFrameInstruction::renderTitles(const VideoDesign& design, Geometry::Size size,
                                                              const QString& profileID)
{
    return VideoRenderedTitle::titles(design, size, profileID, false);
}
