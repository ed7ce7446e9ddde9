#pragma once

#include <QString>

class QDialog;
class QFont;
class QHBoxLayout;
class QLabel;
class QWidget;

// The pieces a sheet's header and notes are built from.
namespace SheetParts {

// A label in the caption style, in the secondary colour unless told otherwise.
QLabel* caption(const QString& text, QWidget* parent, bool secondary = true);
// The symbol as a label, as tall as a line of the font.
QLabel* symbolIcon(const QString& name, const QFont& font, QWidget* parent);
// Adds the symbol and the title, bold in the title2 style on one line, to the header row.
void addTitle(QHBoxLayout* header, const QString& symbol, const QString& title, QWidget* parent);

// The sheet's heading: the first label in it, in the order it was built, set in a title style, in
// bold or at least 15 pixels high; empty when there is none.
QString heading(const QWidget& sheet);
// Names a sheet without a window title after its heading, as screen readers announce it.
void nameAfterHeading(QDialog& sheet);

} // namespace SheetParts
