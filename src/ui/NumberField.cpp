#include "ui/NumberField.h"

#include "base/NumberText.h"

#include <QFocusEvent>
#include <QLocale>

NumberField::NumberField(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::returnPressed, this, &NumberField::commit);
    showValue();
}

void NumberField::setFractionDigits(int minimum, int maximum)
{
    m_minimumDigits = minimum;
    m_maximumDigits = maximum;
    if (!hasFocus())
        showValue();
}

void NumberField::setValue(double value)
{
    m_value = value;
    if (!hasFocus())
        showValue();
}

void NumberField::focusOutEvent(QFocusEvent* event)
{
    if (isModified())
        commit();
    QLineEdit::focusOutEvent(event);
    showValue();
}

void NumberField::commit()
{
    bool ok = false;
    const double typed = QLocale().toDouble(text().trimmed(), &ok);
    if (ok)
        emit committed(typed);
    // The value the owner kept, whether it took the number or not.
    showValue();
}

void NumberField::showValue()
{
    setText(NumberText::localized(m_value, m_minimumDigits, m_maximumDigits));
}
