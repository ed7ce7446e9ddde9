#pragma once

#include "ui/AppStyle.h"

#include <QSize>
#include <QString>

#include <initializer_list>

class QAbstractButton;
class QLabel;
class QWidget;

// Small pieces the import sheets share.
namespace MediaImportViewParts {

// Wrapped text in the secondary colour.
QLabel* note(const QString& text, AppStyle::TextStyle style, QWidget* parent);
// Plain text in the warning colour, for messages from outside; hidden until given a text.
QLabel* warning(AppStyle::TextStyle style, QWidget* parent);
// The sheet's title in bold.
QLabel* title(const QString& text, QWidget* parent);
// The width and the height the widget's layout takes at that width, for a sheet of fixed width.
QSize fixedWidthHint(const QWidget& view, int width);
// The keys click the button while the focus is inside the view.
void clickOnKeys(QWidget* view, std::initializer_list<int> keys, QAbstractButton* button);

} // namespace MediaImportViewParts
