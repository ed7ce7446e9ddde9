/*
 * Builds one titled block of an inspector page: a vertical layout whose first item is the heading,
 * and to which a page appends its own rows through content().
 */
#include "inspector/ui/InspectorSection.h"

#include "ui/AppStyle.h"

#include <QLabel>
#include <QVBoxLayout>

InspectorSection::InspectorSection(const QString& title, QWidget* parent) : QWidget(parent)
{
    m_content = new QVBoxLayout(this);
    m_content->setContentsMargins(0, 10, 0, 0);
    m_content->setSpacing(11);
    m_content->setAlignment(Qt::AlignTop);
    m_title = new QLabel(title.toUpper(), this);
    // Plain text shows a title that holds markup characters literally.
    m_title->setTextFormat(Qt::PlainText);
    QFont font = m_title->font();
    font.setPointSizeF(10);
    font.setWeight(QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    m_title->setFont(font);
    AppStyle::setSecondary(m_title);
    m_content->addWidget(m_title);
}

InspectorSection* inspectorSection(const QString& title, QWidget* parent)
{
    return new InspectorSection(title, parent);
}
