/*
 * Keeps a slider and a number field showing one bound value. A moved slider or a committed number
 * is written to the binding, then refresh() reads the binding back into both controls. They
 * therefore show what the binding holds, which may differ from what was entered.
 */
#include "inspector/ui/EffectSlider.h"

#include "ui/AppStyle.h"
#include "ui/DoubleSlider.h"
#include "ui/NumberField.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>
#include <cmath>

EffectSlider::EffectSlider(const QString& label, EditorBinding<double> value, Range range, QWidget* parent)
    : EffectSlider(label, std::move(value), range, LabelText::fixed, parent)
{
}

EffectSlider::EffectSlider(const QString& label, EditorBinding<double> value, Range range, LabelText text,
                           QWidget* parent)
    : InspectorControl(parent)
    , m_value(std::move(value))
    , m_range(range)
    , m_label(new QLabel(this))
    , m_slider(new DoubleSlider(this))
    , m_field(new NumberField(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);

    m_label->setTextFormat(Qt::PlainText);
    AppStyle::setTextStyle(m_label, AppStyle::TextStyle::caption);
    m_label->setFixedWidth(labelWidth);
    if (text == LabelText::outside) {
        // One line, cut at the tail to the label column.
        m_label->setProperty("outsideText", true);
        // Cutting the text once is enough, because the label's width is fixed.
        m_label->setText(QFontMetrics(AppStyle::font(AppStyle::TextStyle::caption))
                             .elidedText(label, Qt::ElideRight, labelWidth));
    } else {
        // The whole text, on a second line where the column is too narrow.
        m_label->setWordWrap(true);
        m_label->setText(label);
        // Measures the text wrapped at the column's 100 pixels; the 1000 only leaves room
        // downwards. As a minimum height it keeps the row from squeezing out a second line.
        m_label->setMinimumHeight(QFontMetrics(AppStyle::font(AppStyle::TextStyle::caption))
                                      .boundingRect(QRect(0, 0, labelWidth, 1000), Qt::TextWordWrap, label)
                                      .height());
    }
    m_label->setToolTip(label);
    m_label->setAccessibleName(label);
    row->addWidget(m_label, 0, Qt::AlignVCenter);

    m_slider->setRange(range.lower, range.upper);
    m_slider->setAccessibleName(label);
    row->addWidget(m_slider, 1, Qt::AlignVCenter);

    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The system's fixed font brings its own size, so it takes the caption's to match the label.
    digits.setPixelSize(AppStyle::font(AppStyle::TextStyle::caption).pixelSize());
    m_field->setFont(digits);
    m_field->setFractionDigits(0, 2);
    m_field->setFixedWidth(fieldWidth);
    m_field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_field->setPlaceholderText(label);
    m_field->setAccessibleName(label + QStringLiteral(" value"));
    row->addWidget(m_field, 0, Qt::AlignVCenter);

    connect(m_slider, &DoubleSlider::moved, this, [this](double moved) {
        m_value.setValue(moved);
        refresh();
    });
    connect(m_field, &NumberField::committed, this, &EffectSlider::typed);
    refresh();
}

void EffectSlider::typed(double number)
{
    // The test comes before the limits because NaN passes through both min and max unchanged, and
    // an infinity would turn into a limit. In a range of 0 to 1, a typed 1.5 writes 1 and -3
    // writes 0.
    if (std::isfinite(number))
        m_value.setValue(std::min(std::max(number, m_range.lower), m_range.upper));
    // Also runs after a dropped number, to put the bound value back in the field.
    refresh();
}

void EffectSlider::refresh()
{
    const double value = m_value.value();
    m_slider->setValue(value);
    m_field->setValue(value);
}
