/*
 * Lays out one clickable row and paints its card by hand, since QAbstractButton draws nothing
 * itself. The child labels appear on top of what paintEvent draws, and title and detail read their
 * texts back from those labels.
 */
#include "planner/ui/ContentChoiceRow.h"


#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

ContentChoiceRow::ContentChoiceRow(const QString& title, const QString& detail, const QString& symbol,
                                   QWidget* parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
{
    // The button's own text is not painted by paintEvent; the title label below is what shows.
    setText(title);
    setAccessibleName(title);
    setAccessibleDescription(detail);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(padding, padding, padding, padding);
    row->setSpacing(16);

    auto* icon = new QLabel(this);
    const int iconSize = 22;
    icon->setPixmap(SymbolIcons::icon(symbol, iconSize, brand()).pixmap(iconSize, iconSize));
    // The column is wider than the icon, 32 against 22, so titles start at the same x in every
    // row.
    icon->setFixedWidth(symbolWidth);
    icon->setAlignment(Qt::AlignCenter);
    row->addWidget(icon);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(5);
    m_title = AppStyle::styledLabel(title, AppStyle::TextStyle::headline, this);
    m_detail = AppStyle::styledLabel(detail, AppStyle::TextStyle::callout, this);
    AppStyle::setSecondary(m_detail);
    texts->addWidget(m_title);
    texts->addWidget(m_detail);
    row->addLayout(texts, 1);

    auto* chevron = new QLabel(this);
    const int chevronSize = 12;
    chevron->setPixmap(SymbolIcons::icon(QStringLiteral("chevron.right"), chevronSize, AppStyle::colors().secondaryText)
                           .pixmap(chevronSize, chevronSize));
    row->addWidget(chevron);
}

QString ContentChoiceRow::title() const
{
    return m_title->text();
}

QString ContentChoiceRow::detail() const
{
    return m_detail->text();
}

void ContentChoiceRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor primary = palette().color(QPalette::WindowText);
    QPainterPath card;
    // A pen 1 wide is centred on its path, so the half-pixel inset keeps it inside the widget: at
    // width 300 the path runs from 0.5 to 299.5 and the stroke from 0 to 300.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    QColor fill = primary;
    // The tint comes from the text colour, so it follows the palette; pressing doubles its
    // strength from 0.045 to 0.09.
    fill.setAlphaF(isDown() ? 0.09f : 0.045f);
    painter.fillPath(card, fill);
    QColor outline = primary;
    outline.setAlphaF(0.12f);
    painter.setPen(QPen(outline, 1));
    painter.drawPath(card);
    if (hasFocus()) {
        // Drawn last, over the outline. The inset of 1 suits the pen width of 2, so the stroke
        // covers the outermost 2 pixels without being clipped.
        QPainterPath ring;
        ring.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), cornerRadius, cornerRadius);
        painter.setPen(QPen(AppStyle::focusRing(AppStyle::colors()), 2));
        painter.drawPath(ring);
    }
}
