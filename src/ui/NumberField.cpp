/*
 * Shows a number as locale text and reads the user's edits back. A commit reports the parsed value
 * but stores nothing: value() and the text change through setValue.
 */
#include "ui/NumberField.h"

#include <QLocale>

#include <cmath>
#include <limits>

NumberField::NumberField(int decimals, QWidget* parent) : QLineEdit(parent), m_decimals(decimals)
{
    setText(formatted(m_value));
    connect(this, &QLineEdit::returnPressed, this, &NumberField::commit);
}

QString NumberField::formatted(double value) const
{
    return QLocale().toString(value, 'f', m_decimals);
}

void NumberField::setValue(double value)
{
    m_value = value;
    setText(formatted(value));
}

void NumberField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // setText clears the modified flag and so does commit, so Return followed by leaving the field
    // reports once.
    if (isModified())
        commit();
}

void NumberField::commit()
{
    bool ok = false;
    const QString typed = text().trimmed();
    double value = QLocale().toDouble(typed, &ok);
    if (!ok)
        value = QLocale::c().toDouble(typed, &ok);
    setModified(false);
    emit committed(ok ? value : std::numeric_limits<double>::quiet_NaN());
}
