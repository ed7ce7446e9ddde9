#pragma once

#include "app/ui/AppStyle.h"

#include <QString>

class QLabel;
class QWidget;

// Small pieces shared by the planner's views.
namespace ContentViews {

// A word-wrapped plain-text label in the text style.
QLabel* label(const QString& text, AppStyle::TextStyle style, QWidget* parent);

// Shows the label's text in the warning colour (the sheets' orange failure line).
void setWarning(QLabel* label);

} // namespace ContentViews
