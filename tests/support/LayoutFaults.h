#pragma once

#include <QStringList>

class QSize;
class QWidget;

// What a user would see wrong in a laid-out view, each named by its widget and text:
// - two visible sibling widgets placed by their parent's layout that overlap;
// - a widget placed by a layout that reaches past its parent's edge, so part of it is cut off;
// - a button, label or combo box narrower than its whole text, or showing its text elided with
//   "…" by the code that set it.
// Outside text (file names, song titles) may elide by design: a widget showing it carries the
// dynamic property "outsideText" set to true and is not checked for its text.
QStringList layoutFaults(const QWidget& root);

// Sets the window to `size`, lets it lay out and returns its faults.
QStringList layoutFaultsAt(QWidget& window, const QSize& size);
