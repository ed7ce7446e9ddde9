#pragma once

#include <QLineEdit>

// A text field for one number in the user's locale (QLocale()), shown with a range of fraction
// digits. Return or leaving the field commits text that parses; text that does not parse is
// dropped and the field shows its value again. While the user types, setValue stores the value
// without rewriting the text.
class NumberField : public QLineEdit {
    Q_OBJECT
public:
    explicit NumberField(QWidget* parent = nullptr);

    void setFractionDigits(int minimum, int maximum);
    double value() const { return m_value; }
    // Shows the value, unless the field has the keyboard focus.
    void setValue(double value);

signals:
    // A number was typed and committed; the owner answers with setValue.
    void committed(double value);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void commit();
    void showValue();

    double m_value = 0;
    int m_minimumDigits = 0;
    int m_maximumDigits = 2;
};
