/*
 * Resolves the media reference to a local file and decodes one frame from it, with no time
 * tolerance either way, so a neighbouring frame cannot be taken instead.
 */
#include "VideoFrameSourceRequest.h"

#include "render/planner/VideoRenderer.h"

#include "platform/media/MediaImageGenerator.h"

FrameImage VideoFrameSourceRequest::image() const
{
    const QUrl url = media.resolve();
    MediaImageGeneratorOptions options;
    options.appliesPreferredTransform = false;
    options.maximumSize = Geometry::Size{1920, 1920};
    options.toleranceBefore = MediaTime{};
    options.toleranceAfter = MediaTime{};
    MediaImageGenerator generator(url.toLocalFile(), options);
    return generator.copyImage(VideoRenderer::time(seconds));
}
