/*
 * Draws a button with a colour well and passes picked colours to a binding. The binding holds the
 * truth: a click asks the picker, writes a usable answer, then reads the text back through sync,
 * which updates the cached colour that painting uses.
 */
#include "captions/ui/CaptionColorSwatch.h"

#include "editor/VideoTimelineEditorSession.h"
#include "render/overlays/VideoTextRaster.h"

#include "ui/AppStyle.h"

#include <QColorDialog>
#include <QPainter>
#include <QStyleOptionButton>

namespace {

constexpr int well = 16;

} // namespace

CaptionColorSwatch::CaptionColorSwatch(const QString& label, EditorBinding<QString> color, QWidget* parent)
    : QPushButton(label, parent), m_color(std::move(color))
{
    setAutoDefault(false);
    // The padding is 16 + 14 = 30 pixels; the well takes 16 and its right margin 8, leaving 6
    // beside the label.
    setAccessibleName(label);
    // Room for the well on the right of the label.
    setStyleSheet(QStringLiteral("QPushButton { padding-right: %1px; }").arg(well + 14));
    connect(this, &QPushButton::clicked, this, &CaptionColorSwatch::pick);
    sync();
}

QColor CaptionColorSwatch::shown() const
{
    return m_shown;
}

void CaptionColorSwatch::sync()
{
    const QColor colour = VideoTextRaster::hex(m_color.get());
    const QColor next = colour.isValid() ? colour : QColor(Qt::white);
    // The cached colour starts out invalid, so the first call gets past this test even for white.
    if (next == m_shown)
        return;
    m_shown = next;
    setAccessibleDescription(m_shown.name(QColor::HexRgb).toUpper());
    update();
}

QColor CaptionColorSwatch::askDialog(const QColor& current, const QString& title, QWidget* parent)
{
    return QColorDialog::getColor(current, parent, title);
}

void CaptionColorSwatch::pick()
{
    const QColor picked = m_picker(m_shown, text(), this);
    // A pick that yields no text leaves the binding untouched.
    if (const std::optional<QString> text = VideoTimelineEditorSession::fillColorText(picked))
        m_color.set(*text);
    sync();
}

void CaptionColorSwatch::paintEvent(QPaintEvent* event)
{
    // The button is painted first so that the well lies on top.
    QPushButton::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(width() - well - 8, (height() - well) / 2.0, well, well);
    painter.setPen(QPen(AppStyle::colors().separator, 1));
    painter.setBrush(m_shown);
    painter.drawRoundedRect(box, 3, 3);
}
