#pragma once

#include "timeline/EditorToolCursor.h"

#include <QCursor>
#include <QIcon>
#include <QPixmap>

class QWidget;

// The pointer shapes of the editor as Qt cursors.
namespace EditorCursor {

// The cursor of a shape: the system's, or one of the two drawn cursors, drawn once per process.
QCursor native(EditorToolCursor shape);

// The drawn cursors' images. The blade: 40 × 40, a crosshair whose centre (8, 8) is the hot spot,
// with the scissors symbol beside it (the crosshair alone for a null icon). The diagonal resize:
// 24 × 24, a double arrow from the upper left to the lower right, hot spot at the centre.
QPixmap bladeImage(const QIcon& scissors);
QPixmap diagonalImage();

} // namespace EditorCursor

// Shows the shape over the widget. A custom-painted view sets the shape per region as the pointer
// moves over it.
void editorCursor(QWidget* widget, EditorToolCursor shape);
