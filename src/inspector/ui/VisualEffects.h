#pragma once

#include "inspector/ui/ColorWheelsEditorFactory.h"

#include "model/VideoVisualEffects.h"

#include "base/EditorBinding.h"

#include <QUuid>

#include <optional>

class QWidget;
class VideoEffectRack;
class VideoTimelineEditorSession;

// The video effect rack of a clip's or a track's chain as the inspector pages place it: every
// slot offered, the editor's analysing slot followed as it changes, and a colour-wheels slot's
// automatic white balance sampled by the editor with no track named. Colour looks are imported
// through the editor's file panels. `wheels` replaces the colour wheels editor of its slots. A
// track's chain names `trackID`, whose clip under the playhead gives the white balance sample.
VideoEffectRack* visualEffects(VideoTimelineEditorSession& session, EditorBinding<VideoVisualEffects> effects,
                               QWidget* parent, ColorWheelsEditorFactory wheels = {},
                               std::optional<QUuid> trackID = std::nullopt);
