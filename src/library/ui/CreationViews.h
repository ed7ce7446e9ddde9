#pragma once

#include "app/ui/AppStyle.h"

#include <QColor>
#include <QPixmap>
#include <QString>

class QFrame;
class QLabel;
class QWidget;

// Small pieces the Create area's views share.
namespace CreationViews {

// A wrapped label showing the text as plain text, in the text style.
QLabel* label(const QString& text, AppStyle::TextStyle style, QWidget* parent);

// Shows the label in the warning colour, or back in the secondary one.
void setWarning(QLabel* label, bool warning);

// A horizontal line in the separator colour.
QFrame* divider(QWidget* parent);

// The symbol at `size` device-independent pixels in one colour, for the screen of `widget`; null
// for an unknown symbol.
QPixmap symbol(const QString& name, int size, const QColor& tint, const QWidget* widget);

} // namespace CreationViews
