#pragma once

class QPushButton;
class QString;
class QVBoxLayout;
class QWidget;

namespace GuidedStepLayout {

// The column of a step or an item's editor: no margins, 10 between its parts.
QVBoxLayout* column(QWidget* widget);
// Adds the step's heading, kept on one line, with the button at the row's end; returns the button.
QPushButton* addHeading(QVBoxLayout* column, const QString& heading, const QString& button, QWidget* owner);

} // namespace GuidedStepLayout
