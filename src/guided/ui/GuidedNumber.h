#pragma once

#include "base/EditorBinding.h"

#include <QWidget>

class NumberField;

// A labelled number field in the locale with 0 to 2 fraction digits (1, 1.5, 1.26). Committed text
// that parses is written to the binding as it is; other text leaves the value and shows it again.
class GuidedNumber final : public QWidget {
    Q_OBJECT
public:
    GuidedNumber(const QString& title, EditorBinding<double> value, QWidget* parent = nullptr);

    void refresh();

    NumberField* field() const { return m_field; }

private:
    EditorBinding<double> m_value;
    NumberField* m_field;
};
