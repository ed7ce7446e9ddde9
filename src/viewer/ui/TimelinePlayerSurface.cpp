/*
 * Paints a player's newest composed frame, centred on black, and tells the frame compositor of the
 * player's current item how large the widget is in device pixels. A frame signal leads to
 * takeFrame, which wraps the frame's buffer as an image and asks for a repaint; paintEvent then
 * draws that image. Setting a player, resizing, showing and a change of screen all end in
 * updateDecodeSize, which does nothing until there is a player with a current item and a
 * compositor of the expected type.
 */
#include "viewer/ui/TimelinePlayerSurface.h"

#include "render/compositor/VideoFrameCompositor.h"

#include "platform/media/MediaPlayer.h"

#include <QPainter>
#include <QPaintEvent>
#include <QWindow>

#include <cmath>

TimelinePlayerSurface::TimelinePlayerSurface(QWidget* parent) : QWidget(parent)
{
    // Qt skips erasing the background because of this, so paintEvent has to cover the whole
    // exposed area itself; its black fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TimelinePlayerSurface::~TimelinePlayerSurface() = default;

void TimelinePlayerSurface::setPlayer(std::shared_ptr<MediaPlayer> player)
{
    // The player may have moved to another item, whose compositor has not yet heard the size, so
    // the size is reported again while the connection stays.
    if (player == m_player) {
        updateDecodeSize();
        return;
    }
    // A former player that is still held elsewhere would otherwise go on calling takeFrame here.
    disconnect(m_frameConnection);
    m_player = std::move(player);
    if (m_player)
        m_frameConnection = connect(m_player.get(), &MediaPlayer::videoFrameChanged, this, &TimelinePlayerSurface::takeFrame);
    // Picks up the frame the player already holds without waiting for its next signal; with no
    // player it clears the picture.
    takeFrame();
    updateDecodeSize();
}

QImage TimelinePlayerSurface::frameImage(const MediaCompositedFrame& frame)
{
    const MediaPixelBuffer& buffer = frame.buffer;
    if (buffer.isNull() || buffer.pixelFormat() != MediaPixelFormat::bgra)
        return {};
    // The image keeps a handle of the buffer for as long as it lives.
    auto* held = new MediaPixelBuffer(buffer);
    return QImage(held->plane(0), held->width(), held->height(), held->bytesPerLine(0),
                  QImage::Format_ARGB32_Premultiplied,
                  [](void* info) { delete static_cast<MediaPixelBuffer*>(info); }, held);
}

QRectF TimelinePlayerSurface::fittedRect(QSizeF image, const QRectF& bounds)
{
    if (image.isEmpty() || bounds.isEmpty())
        return {};
    // A 1920x1080 image in 400x400 bounds becomes 400x225, placed 87.5 below the top.
    const QSizeF size = image.scaled(bounds.size(), Qt::KeepAspectRatio);
    return {bounds.x() + (bounds.width() - size.width()) / 2, bounds.y() + (bounds.height() - size.height()) / 2,
            size.width(), size.height()};
}

void TimelinePlayerSurface::takeFrame()
{
    m_frame = m_player ? frameImage(m_player->videoFrame()) : QImage();
    update();
}

void TimelinePlayerSurface::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
    if (m_frame.isNull())
        return;
    const QRectF target = fittedRect(m_frame.size(), rect());
    const qreal ratio = devicePixelRatioF();
    // A 960x540 frame on a 480x270 target at ratio 2 matches the device pixels, so smoothing is
    // off and the pixels stay sharp.
    const bool sameSize = std::lround(target.width() * ratio) == m_frame.width() &&
                          std::lround(target.height() * ratio) == m_frame.height();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !sameSize);
    painter.drawImage(target, m_frame);
    // An empty frame returned above, so the key stays that of the last image drawn.
    m_paintedKey = m_frame.cacheKey();
}

void TimelinePlayerSurface::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateDecodeSize();
}

void TimelinePlayerSurface::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    watchScreen();
    updateDecodeSize();
}

void TimelinePlayerSurface::watchScreen()
{
    // The native window may not exist before the widget is shown, which is why this runs from
    // showEvent. Repeated shows in the same window keep the one connection.
    QWindow* handle = window()->windowHandle();
    if (handle == m_watchedWindow)
        return;
    disconnect(m_screenConnection);
    m_watchedWindow = handle;
    if (handle)
        m_screenConnection = connect(handle, &QWindow::screenChanged, this, &TimelinePlayerSurface::updateDecodeSize);
}

void TimelinePlayerSurface::updateDecodeSize()
{
    if (!m_player)
        return;
    const std::shared_ptr<MediaPlayerItem> item = m_player->currentItem();
    if (!item)
        return;
    // The cast also gives null when the item has no custom compositor.
    auto* compositor = dynamic_cast<VideoFrameCompositor*>(item->customVideoCompositor().get());
    if (!compositor)
        return;
    const qreal ratio = devicePixelRatioF();
    const QSize pixels(int(std::lround(width() * ratio)), int(std::lround(height() * ratio)));
    compositor->setViewportPixels({double(pixels.width()), double(pixels.height())});
    emit decodeSizeReported(pixels);
}
