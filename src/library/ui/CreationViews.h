#pragma once

#include "ui/AppStyle.h"

#include <QColor>
#include <QPixmap>
#include <QString>

class QBoxLayout;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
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

// The layout of a panel of the editor: padded by 24 with 16 between its parts, starting with a
// header row of the title (title-2) and a "Done" button, which is returned.
QPushButton* panelHeader(QWidget* panel, const QString& title);

// A frameless vertical scroll area over a list whose rows stack in `rows`, above a stretch.
QScrollArea* rowList(QWidget* parent, int spacing, QVBoxLayout*& rows);

// Takes every item but the last `keep` out of the layout; their widgets are hidden and deleted
// later, so a row may go while its own button is being clicked.
void clearRows(QBoxLayout* layout, int keep = 0);

} // namespace CreationViews
