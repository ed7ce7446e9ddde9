#pragma once

#include "effects/CreatorMaskGeometry.h"
#include "model/CreatorEditingWorkspace.h"
#include "model/VideoOutputProfile.h"
#include "timeline/EditorTool.h"

#include "base/Geometry.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

struct VideoDesign;
class VideoFrameInstruction;

namespace PreviewHitTesting {

// Whether an edit made in the output `editedID` shows in the output `profileID`: always for the
// same output; never when the edited output keeps its edits to a destination of its own;
// otherwise exactly when the asked output does not keep its own either.
bool formatIsAffected(const VideoDesign& design, const QString& profileID, const QString& editedID);

// An element shows from its start up to, not including, its end.
inline bool showsAt(double start, double end, double position)
{
    return start <= position && position < end;
}

// The overlay over a tile: the tile itself, or off the reference canvas of a guided project the
// smallest 16:9 rectangle covering it.
Geometry::Size overlaySize(Geometry::Size tile, bool guidedCanvas, bool referenceCanvas);

// The editor state that decides whether an overlay takes the pointer.
struct PointerState {
    bool playing = false;
    bool motionActive = false;
    bool locked = false;
    bool preparingMotion = false;
    bool pendingMotionStart = false;
    EditorTool tool = EditorTool::select;
    bool framingOpen = false;
    CreatorEditingWorkspace workspace = CreatorEditingWorkspace::edit;
};
// During playback only a running take may be steered; never while locked, while a take is prepared
// or waits, with another tool than select, with framing open or in the mask workspace.
bool takesPointer(const PointerState& state);

// The clips of the instruction's layers, topmost first; layers without a clip are skipped.
QList<QUuid> clipCandidates(const VideoFrameInstruction& instruction);

// The first candidate whose picture, as `geometry` places it, holds the point (edges included);
// else the topmost; nothing without candidates.
using ClipGeometry = std::function<std::optional<CreatorMaskGeometry>(const QUuid& clipID)>;
std::optional<QUuid> pickClip(const QList<QUuid>& candidates, const ClipGeometry& geometry, Geometry::Point point);

// One platform's crop guide over a tile of `size` points.
struct CropGuide {
    QString profileID;
    QString label; // the output's aspect, such as "9:16"
    Geometry::Rect rect;
    Geometry::Point labelCenter;
    bool operator==(const CropGuide&) const = default;
};
// The guides of the outputs sharing the tile's composition, in profile order.
QList<CropGuide> cropGuides(const VideoDesign& design, const VideoOutputProfile& tile, Geometry::Size size);

} // namespace PreviewHitTesting
