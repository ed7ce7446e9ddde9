/*
 * Builds a column with a checkable header button above an indented body. The header's checked
 * state is the one record of whether the group is open: a click and setExpanded both change it,
 * and its toggled signal then turns the arrow and shows or hides the body.
 */
#include "ui/DisclosureGroup.h"

#include <QToolButton>
#include <QVBoxLayout>

DisclosureGroup::DisclosureGroup(const QString& title, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_header = new QToolButton;
    // A lone ampersand would mark a keyboard mnemonic, so “R&D” is set as “R&&D” to show as typed.
    m_header->setText(QString(title).replace(QLatin1Char('&'), QStringLiteral("&&")));
    m_header->setCheckable(true);
    m_header->setAutoRaise(true);
    m_header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_header->setArrowType(Qt::RightArrow);
    m_header->setAccessibleName(title);
    column->addWidget(m_header);
    m_body = new QWidget;
    m_content = new QVBoxLayout(m_body);
    m_content->setContentsMargins(16, 0, 0, 0);
    m_content->setSpacing(8);
    m_body->setVisible(false);
    column->addWidget(m_body);
    connect(m_header, &QToolButton::toggled, this, [this](bool expanded) {
        m_header->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
        m_body->setVisible(expanded);
    });
}

bool DisclosureGroup::isExpanded() const
{
    return m_header->isChecked();
}

void DisclosureGroup::setExpanded(bool expanded)
{
    m_header->setChecked(expanded);
}
