#pragma once

#include "model/VideoDesign.h"

#include "base/EditorBinding.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class ViewerHost;

// Which platform a preview group shows and which platforms share edits, and the project edits
// behind the platform controls. The edits work on a copy that the caller writes back.
namespace PlatformLinks {

// Shows the destination's version in the group and moves the chosen output, and an open framing,
// to the output serving it. Does nothing while a movement take is busy.
void selectPlatform(ViewerHost& host, VideoDestination destination, const VideoPreviewGroup& group);
// True while the destination shares edits with the linked platforms. Writing relinks or unlinks it
// and keeps the group on a linked platform.
EditorBinding<bool> formatLinkBinding(ViewerHost& host, VideoDestination destination, const VideoPreviewGroup& group);

// The first output serving the destination, or the first output at all; none when there is none.
std::optional<QString> servingProfileID(const VideoDesign& design, VideoDestination destination);
std::optional<QString> firstProfileID(const VideoDesign& design);

// The neighbour of a workspace group exists (step -1 left, 1 right).
bool canMovePreview(const VideoDesign& design, const QString& groupID, int step);
// Moves the group onto its neighbour's first destination; false, with the design unchanged, when
// there is nothing to move.
bool movePreviewStep(VideoDesign& design, const QString& groupID, int step);

// Turns the destination on or off; a destination turned on also has its preview shown.
void setDestinationEnabled(VideoDesign& design, VideoDestination destination, bool enabled,
                           const std::optional<QString>& referenceProfileID);

// The vertical platforms a shared vertical video can be split into: those not yet enabled.
QList<VideoDestination> variationChoices(const VideoDesign& design);
// Splits the shared vertical video into the chosen platforms, combining their previews; false,
// with the design unchanged, when the model refuses.
bool makeVariations(VideoDesign& design, const QSet<VideoDestination>& chosen);
// Links every destination of the project.
void linkAll(VideoDesign& design);

} // namespace PlatformLinks
