/*
 * Binds a slider and a text readout to one value: a move writes the binding, then refresh() reads
 * it back into both.
 */
#include "guided/ui/GuidedSlider.h"

#include "ui/AppStyle.h"
#include "ui/DoubleSlider.h"

#include "base/NumberText.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>

GuidedSlider::GuidedSlider(const QString& title, EditorBinding<double> value, double minimum, double maximum,
                           QWidget* parent)
    : QWidget(parent), m_value(std::move(value))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = AppStyle::styledLabel(title, AppStyle::TextStyle::caption, this);
    label->setWordWrap(false);
    // The fixed widths of label and readout make the tracks of stacked rows start and end at the
    // same positions.
    label->setFixedWidth(82);
    label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    row->addWidget(label);
    m_slider = new DoubleSlider(this);
    m_slider->setRange(minimum, maximum);
    m_slider->setAccessibleName(title);
    row->addWidget(m_slider, 1);
    m_readout = new QLabel(this);
    QFont digits = AppStyle::font(AppStyle::TextStyle::caption);
    // Takes just the families of the fixed-width font and keeps the caption's size; digits of
    // equal width stop the readout from shifting during a drag.
    digits.setFamilies(QFontDatabase::systemFont(QFontDatabase::FixedFont).families());
    m_readout->setFont(digits);
    m_readout->setFixedWidth(45);
    m_readout->setAlignment(Qt::AlignCenter);
    row->addWidget(m_readout);
    connect(m_slider, &DoubleSlider::moved, this, [this](double moved) {
        m_value.setValue(moved);
        refresh();
    });
    refresh();
}

void GuidedSlider::refresh()
{
    const double current = m_value.value();
    m_slider->setValue(current);
    m_readout->setText(readoutText(current));
}

QString GuidedSlider::readoutText(double value)
{
    // Pads as well as rounds to two digits: 0.5 reads "0.50" where the point is the decimal
    // separator.
    return NumberText::localized(value, 2, 2);
}
