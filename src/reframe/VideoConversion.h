#pragma once

#include "reframe/VideoConversionFill.h"

#include "model/ReframeKeyframe.h"
#include "model/VideoAspect.h"
#include "model/VideoDesign.h"
#include "model/VideoDestination.h"
#include "model/VideoMediaReference.h"

#include "base/UuidSource.h"

#include <QList>

#include <optional>

// The new project of a video converted to another frame shape. Pure.
namespace VideoConversion {

// The out point of a background still: one frame at 30 fps.
inline constexpr double stillOutPoint = 1.0 / 30;
// The blur slot's amount under a blurred-video background.
inline constexpr double backgroundBlur = 20;

// The destinations a converted project enables for a frame shape, in order.
QList<VideoDestination> destinations(VideoAspect aspect);

// The whole project: the destinations of the aspect at 1080 / 30 fps / high, the main clip framed
// under the aspect's id (following `reframeKeys` only for crop), a background layer for the blur
// and image fills, and the source's sound as a linked audio clip when it has any. Throws
// VideoEditorError "Choose a playable video." unless the duration is finite and positive, then
// "Choose a background image." for the image fill without a background.
VideoDesign design(const VideoMediaReference& source, double duration, bool hasAudio, VideoAspect aspect,
                   VideoConversionFill fill, double x, double y, const std::optional<VideoMediaReference>& background,
                   const std::optional<QList<ReframeKeyframe>>& reframeKeys, UuidSource& uuids = UuidSource::system());

} // namespace VideoConversion
