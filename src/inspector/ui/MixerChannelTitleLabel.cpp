/*
 * Shows a symbol beside a track name that is shortened with an ellipsis to the width the layout
 * grants. The full name is kept apart from the shown text, so setName() and each resize cut it
 * afresh, and a label that grows gets its letters back.
 */
#include "inspector/ui/MixerChannelTitleLabel.h"

#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>

MixerChannelTitleLabel::MixerChannelTitleLabel(const QString& name, QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedHeight(fixedHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    m_symbol = new QLabel(this);
    m_symbol->setPixmap(SymbolIcons::icon(QStringLiteral("waveform"), symbolSize, AppStyle::colors().green)
                            .pixmap(symbolSize, symbolSize));
    m_symbol->setFixedSize(symbolSize, symbolSize);
    m_name = new QLabel(this);
    m_name->setTextFormat(Qt::PlainText);
    m_name->setWordWrap(false);
    m_name->setProperty("outsideText", true); // a track name may elide
    QFont font = AppStyle::font(AppStyle::TextStyle::caption);
    font.setWeight(QFont::DemiBold);
    m_name->setFont(font);
    // Ignored keeps the text's width out of the layout; otherwise a long name would claim room
    // instead of being elided.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_symbol, 0, Qt::AlignVCenter);
    row->addWidget(m_name, 1, Qt::AlignVCenter);
    row->addStretch(0);
    setName(name);
}

void MixerChannelTitleLabel::setName(const QString& name)
{
    m_full = name;
    m_name->setToolTip(name);
    elide();
}

void MixerChannelTitleLabel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Qt passes the resize to the layout before this handler, so m_name already has its new width.
    elide();
}

void MixerChannelTitleLabel::elide()
{
    const int room = std::max(0, m_name->width());
    // At width 0 the name is set whole.
    m_name->setText(m_name->fontMetrics().elidedText(m_full, Qt::ElideRight, room > 0 ? room : QWIDGETSIZE_MAX));
}
