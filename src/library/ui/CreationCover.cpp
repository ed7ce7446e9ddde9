/*
 * Keeps a ready-made pixmap in m_picture, so that painting only centres and draws it. prepare()
 * remakes it whenever something it depends on changes: the image, the widget's size or the screen.
 */
#include "library/ui/CreationCover.h"

#include "library/ui/CreationViews.h"

#include "ui/AppStyle.h"

#include <QEvent>
#include <QPainter>

CreationCover::CreationCover(const QString& symbol, int padding, QWidget* parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_padding(padding)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setMinimumSize(symbolSize, symbolSize);
    prepare();
}

void CreationCover::setImage(const std::optional<QImage>& image)
{
    // A null image counts as none, so m_image never holds a null one and showsSymbol() can rely on
    // that.
    m_image = image && !image->isNull() ? image : std::nullopt;
    prepare();
    update();
}

void CreationCover::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    prepare();
}

void CreationCover::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Another screen may have another pixel ratio, which the pixmap is made for.
    if (event->type() == QEvent::ScreenChangeInternal)
        prepare();
}

void CreationCover::prepare()
{
    if (!m_image) {
        m_picture = CreationViews::symbol(m_symbol, symbolSize, brand(), this);
        return;
    }
    const QSize room = rect().adjusted(m_padding, m_padding, -m_padding, -m_padding).size();
    // No room inside the padding gives a null pixmap, for which paintEvent draws nothing.
    if (room.isEmpty()) {
        m_picture = {};
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // Scaled in device pixels to stay sharp: a room of 200 × 100 at ratio 2 is 400 × 200, a square
    // image becomes 200 × 200 there and is drawn 100 × 100.
    m_picture = QPixmap::fromImage(
        m_image->scaled(room * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_picture.setDevicePixelRatio(ratio);
}

void CreationCover::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    const QSizeF size = m_picture.deviceIndependentSize();
    const QPointF origin((width() - size.width()) / 2, (height() - size.height()) / 2);
    painter.drawPixmap(origin, m_picture);
}
