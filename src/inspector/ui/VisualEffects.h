#pragma once

#include "inspector/ui/ColorWheelsEditorFactory.h"

#include "model/VideoVisualEffects.h"

#include "base/EditorBinding.h"

class QWidget;
class VideoEffectRack;
class VideoTimelineEditorSession;

// The video effect rack of a clip's or a track's chain as the inspector pages place it: every
// slot offered, the editor's analysing slot followed as it changes, and a colour-wheels slot's
// automatic white balance sampled by the editor with no track named. Colour looks are imported
// through the editor's file panels.
VideoEffectRack* visualEffects(VideoTimelineEditorSession& session, EditorBinding<VideoVisualEffects> effects,
                               QWidget* parent, ColorWheelsEditorFactory wheels = {});
