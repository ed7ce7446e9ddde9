/*
 * Builds the layout pieces that steps and editors share: a column without margins and a heading
 * row whose stretch pushes the button to the end.
 */
#include "guided/ui/GuidedStepLayout.h"

#include "ui/AppStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace GuidedStepLayout {

QVBoxLayout* column(QWidget* widget)
{
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    return column;
}

QPushButton* addHeading(QVBoxLayout* column, const QString& heading, const QString& button, QWidget* owner)
{
    auto* header = new QHBoxLayout;
    auto* label = AppStyle::styledLabel(heading, AppStyle::TextStyle::headline, owner);
    label->setWordWrap(false);
    header->addWidget(label);
    header->addStretch(1);
    // The owner is the button's parent and deletes it, so the caller may keep the returned pointer
    // without owning it.
    auto* made = new QPushButton(button, owner);
    header->addWidget(made);
    column->addLayout(header);
    return made;
}

} // namespace GuidedStepLayout
