/*
 * Stacks a caption over a number field and ties the field to a binding: a commit writes the
 * binding and refresh() reads it back.
 */
#include "guided/ui/GuidedNumber.h"

#include "ui/AppStyle.h"
#include "ui/NumberField.h"

#include <QLabel>
#include <QVBoxLayout>

GuidedNumber::GuidedNumber(const QString& title, EditorBinding<double> value, QWidget* parent)
    : QWidget(parent), m_value(std::move(value))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    auto* label = AppStyle::styledLabel(title, AppStyle::TextStyle::caption, this);
    label->setWordWrap(false);
    column->addWidget(label);
    m_field = new NumberField(this);
    m_field->setFractionDigits(0, 2);
    m_field->setAccessibleName(title);
    m_field->setPlaceholderText(title);
    column->addWidget(m_field);
    connect(m_field, &NumberField::committed, this, [this](double typed) {
        m_value.setValue(typed);
        // Reads the binding again, so the field shows the value it now holds, even where that
        // differs from the typed one.
        refresh();
    });
    refresh();
}

void GuidedNumber::refresh()
{
    m_field->setValue(m_value.value());
}
