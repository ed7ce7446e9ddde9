#pragma once

#include "model/VideoPreviewGroup.h"

#include <QPixmap>

class QDrag;
class QObject;

// The picture a dragged preview carries under the pointer: the group's aspect with its symbol
// above the names of its destinations, on a card outlined in the accent colour.
namespace PreviewDragCard {

inline constexpr int width = 190;
inline constexpr int padding = 14;
inline constexpr int spacing = 8;
inline constexpr qreal radius = 9;
inline constexpr qreal outline = 2;

QPixmap paint(const VideoPreviewGroup& group, qreal devicePixelRatio = 1);
// A drag of the group from the source: the preview payload as text and the card as its picture.
// The caller runs it.
QDrag* makeDrag(QObject* source, const VideoPreviewGroup& group, qreal devicePixelRatio = 1);

} // namespace PreviewDragCard
