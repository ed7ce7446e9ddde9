/*
 * Shows a colour as a button icon and edits it through a dialog that is created on demand. A pick
 * goes out through onChange only; the swatch and the stored colour change when the owner answers
 * with setColor. The m_picking flag marks that round trip, so the answer is not written back into
 * the dialog that caused it.
 */
#include "GraphicColorWell.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

namespace {
constexpr int swatchWidth = 28;
constexpr int swatchHeight = 14;
} // namespace

GraphicColorWell::GraphicColorWell(const QString& label, bool withAlpha, QWidget* parent)
    : QPushButton(label, parent), m_withAlpha(withAlpha)
{
    setAccessibleName(label);
    setIconSize({swatchWidth, swatchHeight});
    paintSwatch();
    connect(this, &QPushButton::clicked, this, &GraphicColorWell::openDialog);
}

void GraphicColorWell::setColor(const QColor& color)
{
    if (m_color == color)
        return;
    m_color = color;
    paintSwatch();
    if (m_dialog && !m_picking)
        m_dialog->setCurrentColor(color);
}

void GraphicColorWell::openDialog()
{
    if (!m_dialog) {
        m_dialog = new QColorDialog(m_color, this);
        m_dialog->setWindowTitle(text());
        m_dialog->setOption(QColorDialog::ShowAlphaChannel, m_withAlpha);
        // Closing deletes the dialog and the QPointer empties itself, so the next click builds a
        // new one that starts from the current colour.
        m_dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_dialog, &QColorDialog::currentColorChanged, this, [this](const QColor& picked) {
            m_picking = true;
            // Without alpha the colour is rebuilt from its three channels, which makes it opaque:
            // (10, 20, 30) at alpha 128 goes out at alpha 255.
            if (onChange)
                onChange(m_withAlpha ? picked : QColor(picked.red(), picked.green(), picked.blue()));
            m_picking = false;
        });
    }
    m_dialog->show();
    m_dialog->raise();
}

void GraphicColorWell::paintSwatch()
{
    const qreal ratio = devicePixelRatioF();
    // The pixmap is sized in device pixels but painted in logical ones: at ratio 2 it holds 56 by
    // 28 pixels, while the coordinates below stay within 28 by 14.
    QPixmap swatch(QSize(swatchWidth, swatchHeight) * ratio);
    swatch.setDevicePixelRatio(ratio);
    swatch.fill(Qt::transparent);
    QPainter painter(&swatch);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the centre of the 1 wide border in the middle of a pixel, which
    // keeps its straight edges sharp.
    const QRectF box(0.5, 0.5, swatchWidth - 1, swatchHeight - 1);
    // A checker shows through a colour that is not opaque.
    painter.fillRect(box, Qt::white);
    painter.fillRect(QRectF(0.5, 0.5, (swatchWidth - 1) / 2.0, (swatchHeight - 1) / 2.0), Qt::lightGray);
    painter.fillRect(QRectF(swatchWidth / 2.0, swatchHeight / 2.0, (swatchWidth - 1) / 2.0, (swatchHeight - 1) / 2.0),
                     Qt::lightGray);
    painter.fillRect(box, m_color);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.drawRoundedRect(box, 3, 3);
    painter.end();
    setIcon(QIcon(swatch));
}
