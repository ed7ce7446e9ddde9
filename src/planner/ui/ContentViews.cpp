#include "planner/ui/ContentViews.h"

#include <QLabel>

namespace ContentViews {

QLabel* label(const QString& text, AppStyle::TextStyle style, QWidget* parent)
{
    auto* made = new QLabel(text, parent);
    made->setTextFormat(Qt::PlainText);
    made->setWordWrap(true);
    AppStyle::setTextStyle(made, style);
    return made;
}

void setWarning(QLabel* label)
{
    // The label's own style sheet: the application's style sheet overrides its palette.
    label->setStyleSheet(QStringLiteral("color: %1;").arg(AppStyle::colors().warning.name()));
}

} // namespace ContentViews
