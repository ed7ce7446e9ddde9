#pragma once

#include "model/VideoDesign.h"

#include "platform/media/MediaVideoComposition.h"

#include <QString>

#include <memory>
#include <optional>

// Edits of the look of a project that running previews take without a new plan: new frame
// instructions with the edited values in place of the old ones. Instructions already handed to a
// video composition are never changed; every result is a new composition value.
namespace VideoLiveRecomposition {

// Whether every difference between the two projects lies in what a recomposition applies: clip
// framings, transforms, opacity and effects; the look, brightness, contrast, saturation and master
// effects (unless the master effects start or stop needing a composited preview); track opacity,
// blend mode and effects; and, when `overlays` is set and the length stays, titles and graphics.
// Answers whether the project look changed; none when the edit needs a rebuild.
std::optional<bool> admit(const VideoDesign& old, const VideoDesign& design, bool overlays);

// The composition of one preview with the instructions redone for `design`; none when nothing
// the preview shows changed. Throws when the preview cannot take the edit: a foreign instruction,
// a layer without a clip of the project, an invalid framing, transform, title or graphic, or an
// overlay that cannot be drawn.
std::optional<std::shared_ptr<MediaVideoComposition>> recompose(const MediaVideoComposition& base,
                                                                const VideoDesign& old, const VideoDesign& design,
                                                                const QString& profileID, bool lookChanged,
                                                                bool overlays);

} // namespace VideoLiveRecomposition
