/*
 * Shows one caption style as a button that can be clicked or dragged. The press position and a
 * dragged flag, shared by the three mouse handlers, decide which it is: short movements stay with
 * the base button and end in a click, longer ones start a drag and swallow the release. The child
 * labels let the mouse through, so those handlers see the events wherever the card is pressed.
 */
#include "captions/ui/CaptionStyleCard.h"

#include "model/CaptionStyles.h"

#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

QLabel* passive(QLabel* label)
{
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The drag object takes ownership of the payload. The exec call returns only when the drag is
// over, so the mouse handler that started it waits here.
void runDrag(CaptionStyleCard& card, QMimeData* payload)
{
    auto* drag = new QDrag(&card);
    drag->setMimeData(payload);
    drag->setPixmap(card.grab());
    drag->setHotSpot(QPoint(card.width() / 2, card.height() / 2));
    drag->exec(Qt::CopyAction);
}

} // namespace

CaptionStyleCard::CaptionStyleCard(CaptionStyle style, QWidget* parent)
    : QAbstractButton(parent), m_style(style), m_dragStart(&runDrag)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(rawValue(style));
    setAccessibleDescription(detail(style));
    // The card's own painting does not draw this text; the name label below shows it.
    setText(rawValue(style));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(10);

    auto* sample = passive(new QLabel(QStringLiteral("Aa"), this));
    QFont sampleFont = QApplication::font();
    sampleFont.setPixelSize(22);
    // The sample hints at the look: normal weight for the clean style, the heaviest for the
    // others.
    sampleFont.setWeight(style == CaptionStyle::clean ? QFont::Normal : QFont::Black);
    sample->setFont(sampleFont);
    sample->setAlignment(Qt::AlignCenter);
    sample->setFixedWidth(38);
    sample->setObjectName(QStringLiteral("sample"));
    row->addWidget(sample);

    auto* words = new QVBoxLayout;
    words->setSpacing(2);
    auto* name = passive(new QLabel(rawValue(style), this));
    QFont nameFont = AppStyle::font(AppStyle::TextStyle::callout);
    nameFont.setWeight(QFont::Medium);
    name->setFont(nameFont);
    name->setObjectName(QStringLiteral("name"));
    words->addWidget(name);
    auto* line = passive(new QLabel(detail(style), this));
    line->setFont(AppStyle::font(AppStyle::TextStyle::caption));
    line->setWordWrap(true);
    line->setObjectName(QStringLiteral("detail"));
    AppStyle::setSecondary(line);
    words->addWidget(line);
    row->addLayout(words, 1);

    auto* grip = passive(new QLabel(this));
    grip->setPixmap(SymbolIcons::icon(QStringLiteral("hand.draw"), 14, AppStyle::colors().secondaryText)
                        .pixmap(14, 14));
    grip->setObjectName(QStringLiteral("grip"));
    row->addWidget(grip);
}

void CaptionStyleCard::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    update();
}

QColor CaptionStyleCard::background() const
{
    // Works on a copy of the theme colour, so the alpha set below stays local.
    QColor colour = m_active ? AppStyle::colors().accent : AppStyle::colors().text;
    colour.setAlphaF(0.14);
    return colour;
}

QMimeData* CaptionStyleCard::payload(CaptionStyle style)
{
    // Has no parent, so whoever receives it must take ownership, as QDrag does.
    auto* data = new QMimeData;
    data->setText(CaptionStyles::dragPayload(style));
    return data;
}

// The base class paints nothing, so background, pressed tint and focus ring are all drawn here.
// The labels are child widgets and appear above them.
void CaptionStyleCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(shape, background());
    if (isDown()) {
        QColor pressed = AppStyle::colors().text;
        pressed.setAlphaF(0.08);
        painter.fillPath(shape, pressed);
    }
    if (hasFocus()) {
        painter.setPen(QPen(AppStyle::colors().accent, 1.5));
        painter.drawPath(shape);
    }
}

void CaptionStyleCard::mousePressEvent(QMouseEvent* event)
{
    // A drag can consume its own release, which would leave the flag set; clearing it here lets
    // the next press be a click again.
    m_dragged = false;
    m_pressAt = event->position().toPoint();
    QAbstractButton::mousePressEvent(event);
}

void CaptionStyleCard::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragged)
        return;
    // The distance adds both axes: 6 pixels across and 4 down count as 10.
    if ((event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
        // A drag, not a click: the release that ends it must not apply the style.
        m_dragged = true;
        // Releasing the button before the drag starts keeps the pressed tint out of the grabbed
        // picture. The flag above is set first because the drag blocks until it ends.
        setDown(false);
        m_dragStart(*this, payload(m_style));
        return;
    }
    QAbstractButton::mouseMoveEvent(event);
}

void CaptionStyleCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragged) {
        m_dragged = false;
        event->accept();
        return;
    }
    // Without a drag the base class finishes the press and emits the click.
    QAbstractButton::mouseReleaseEvent(event);
}
