/*
 * Shows a bound colour text as a swatch on a button and lets a click change it. sync carries the
 * colour from the binding to the icon, and pick carries a picked colour back to the binding, then
 * syncs again so the swatch shows what the binding now holds.
 */
#include "effects/ui/Creator3DColorWell.h"

#include "effects/Creator3DColorText.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr int well = 14;

QIcon swatch(const QColor& color)
{
    QPixmap pixmap(well, well);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(128, 128, 128), 1));
    painter.setBrush(color);
    // The half-pixel inset keeps the one-pixel outline inside the pixmap, since a pen is centred
    // on the path it draws.
    painter.drawRoundedRect(QRectF(0.5, 0.5, well - 1, well - 1), 3, 3);
    return QIcon(pixmap);
}

} // namespace

Creator3DColorWell::Creator3DColorWell(const QString& label, EditorBinding<QString> color, QWidget* parent)
    : QPushButton(label, parent), m_color(std::move(color))
{
    setIconSize(QSize(well, well));
    setAccessibleName(label);
    connect(this, &QPushButton::clicked, this, &Creator3DColorWell::pick);
    sync();
}

QColor Creator3DColorWell::askDialog(const QColor& current, const QString& title, QWidget* parent)
{
    return QColorDialog::getColor(current, parent, title);
}

void Creator3DColorWell::setBinding(EditorBinding<QString> color)
{
    m_color = std::move(color);
    sync();
}

void Creator3DColorWell::sync()
{
    const QColor next = Creator3DColorText::color(m_color.value());
    // The icon test makes the first sync draw a swatch even when the colour equals the initial
    // m_shown.
    if (next == m_shown && !icon().isNull())
        return;
    m_shown = next;
    setIcon(swatch(m_shown));
}

void Creator3DColorWell::pick()
{
    const QColor picked = m_picker(m_shown, text(), this);
    if (const std::optional<QString> text = Creator3DColorText::text(picked)) {
        m_color.setValue(*text);
        sync();
    }
}
