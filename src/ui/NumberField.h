#pragma once

#include <QLineEdit>

// A text field for one number, shown with a fixed count of decimals in the user's locale. Typing
// commits on Return or when the field loses focus; `committed` then carries the value read in the
// locale (NaN when the text is no number). Setting the value from code emits nothing.
class NumberField final : public QLineEdit {
    Q_OBJECT
public:
    explicit NumberField(int decimals = 2, QWidget* parent = nullptr);

    void setValue(double value);
    double value() const { return m_value; }
    int decimals() const { return m_decimals; }

signals:
    void committed(double value);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void commit();
    QString formatted(double value) const;

    int m_decimals;
    double m_value = 0;
};
