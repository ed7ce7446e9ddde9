/*
 * Supplies the parts that lists and panels are built from: a label that elides its text, a button
 * made of a title and a detail line, a row holding that button plus symbol buttons, and a tinted
 * panel. The labels let mouse events through, so a click on the text reaches the button. Selection
 * is a flag of the row that changes nothing but its painted background.
 */
#include "guided/ui/GuidedRows.h"

#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QStyleOptionFocusRect>
#include <QToolButton>
#include <QVBoxLayout>

GuidedElidedLabel::GuidedElidedLabel(QWidget* parent) : QLabel(parent)
{
    // Outside text may look like markup; as plain text it is shown literally.
    setTextFormat(Qt::PlainText);
    setProperty("outsideText", true);
    // Together with the minimum width of 0, this lets a layout make the label narrower than its
    // text, which is then elided instead of widening the row.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void GuidedElidedLabel::setFullText(const QString& text)
{
    m_text = text;
    setToolTip(text);
    elide();
    updateGeometry();
}

QSize GuidedElidedLabel::minimumSizeHint() const
{
    return {0, fontMetrics().height()};
}

// Measures the full text, since the label's own text may already be shortened.
QSize GuidedElidedLabel::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(m_text), fontMetrics().height()};
}

void GuidedElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

void GuidedElidedLabel::elide()
{
    // Replaces just the displayed text; m_text stays whole, so a wider label shows more of it
    // again.
    setText(fontMetrics().elidedText(m_text, Qt::ElideRight, std::max(width(), 0)));
}

GuidedRowButton::GuidedRowButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_title = new GuidedElidedLabel(this);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(m_title);
    m_detail = AppStyle::styledLabel(QString(), AppStyle::TextStyle::caption, this);
    m_detail->setWordWrap(false);
    AppStyle::setSecondary(m_detail);
    m_detail->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_detail->hide();
    column->addWidget(m_detail);
}

void GuidedRowButton::setLines(const QString& title, const QString& detail)
{
    m_title->setFullText(title);
    setAccessibleName(title);
    m_detail->setText(detail);
    // A hidden line takes no space in the column, so a row without detail is one line high.
    m_detail->setVisible(!detail.isEmpty());
}

// The child labels paint the text, so the focus frame is all that is left to draw.
void GuidedRowButton::paintEvent(QPaintEvent*)
{
    if (!hasFocus())
        return;
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

// The inset serves both as the margin around the contents and as the corner radius of the
// background.
GuidedItemRow::GuidedItemRow(int inset, double unselectedOpacity, QWidget* parent)
    : QFrame(parent), m_radius(inset), m_unselectedOpacity(unselectedOpacity)
{
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(inset, inset, inset, inset);
    m_select = new GuidedRowButton(this);
    m_layout->addWidget(m_select, 1);
}

QToolButton* GuidedItemRow::addSymbolButton(const QString& symbol, const QString& name)
{
    auto* button = new QToolButton(this);
    button->setAutoRaise(true);
    button->setIcon(SymbolIcons::icon(symbol, 16));
    button->setAccessibleName(name);
    button->setToolTip(name);
    m_layout->addWidget(button);
    return button;
}

void GuidedItemRow::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void GuidedItemRow::paintEvent(QPaintEvent*)
{
    QColor fill;
    if (m_selected) {
        fill = AppStyle::colors().accent;
        fill.setAlphaF(0.12f);
    } else {
        fill = palette().color(QPalette::WindowText);
        fill.setAlphaF(float(m_unselectedOpacity));
    }
    // An unselected opacity of 0, as GuidedItemList passes, paints nothing.
    if (fill.alpha() == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
}

GuidedPanel::GuidedPanel(QWidget* parent) : QFrame(parent)
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(10, 10, 10, 10);
    m_column->setSpacing(8);
}

// Tints with the palette's text color, so the panel stands out on light and dark backgrounds
// alike.
void GuidedPanel::paintEvent(QPaintEvent*)
{
    QColor fill = palette().color(QPalette::WindowText);
    fill.setAlphaF(0.025f);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), AppStyle::Spacing::cornerRadius, AppStyle::Spacing::cornerRadius);
}
