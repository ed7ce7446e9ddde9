/*
 * Paints a small rounded still for a URL, loading it asynchronously and showing a film symbol
 * until it arrives. The constructor and setUrl() both go through load(), which starts a coroutine
 * that hands its result to a callback on the widget. Every load has its own shared flag; raising
 * it is how a newer load or the destructor silences an older one.
 */
#include "editor/ui/VideoExportReviewThumbnail.h"

#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"
#include "planner/ui/ContentPostThumbnailCache.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <atomic>
#include <memory>

namespace {

QCoro::Task<void> loadStill(QPointer<VideoExportReviewThumbnail> view, QUrl url, std::shared_ptr<std::atomic_bool> dropped,
                            std::function<void(std::optional<QImage>)> apply)
{
    // The task is made in a statement of its own: g++ 12 destroys temporaries of a co_await
    // expression twice.
    QCoro::Task<std::optional<QImage>> loading
        = ContentPostThumbnailCache::shared().image(url, [dropped] { return dropped->load(); });
    // Both checks matter once the await resumes: the widget may be gone, or alive but showing
    // another URL. The flag is shared because this coroutine can outlive the widget.
    std::optional<QImage> image = co_await std::move(loading);
    if (view && !dropped->load())
        apply(std::move(image));
}

} // namespace

VideoExportReviewThumbnail::VideoExportReviewThumbnail(std::optional<QUrl> url, QWidget* parent)
    : QWidget(parent), m_url(std::move(url))
{
    setFixedSize(72, 64);
    load();
}

VideoExportReviewThumbnail::~VideoExportReviewThumbnail()
{
    if (m_dropped)
        m_dropped->store(true);
}

void VideoExportReviewThumbnail::setUrl(const std::optional<QUrl>& url)
{
    if (url == m_url)
        return;
    m_url = url;
    load();
}

void VideoExportReviewThumbnail::load()
{
    if (m_dropped)
        m_dropped->store(true);
    m_dropped.reset();
    m_image.reset();
    update();
    if (!m_url)
        return;
    // A new flag per load: lowering the old one again would let the superseded load deliver its
    // image.
    auto dropped = std::make_shared<std::atomic_bool>(false);
    m_dropped = dropped;
    loadStill(this, *m_url, dropped, [this](std::optional<QImage> image) {
        m_image = std::move(image);
        update();
        emit imageChanged();
    });
}

void VideoExportReviewThumbnail::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 6, 6);
    painter.setClipPath(shape);
    painter.fillPath(shape, QColor(0, 0, 0, 51));
    if (m_image && !m_image->isNull()) {
        // A 1920 x 1080 still becomes 72 x 40 here and sits 12 px from the top.
        const QSize fitted = m_image->size().scaled(size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, *m_image);
        return;
    }
    const QIcon film = SymbolIcons::icon(QStringLiteral("film"), 22, AppStyle::colors().secondaryText);
    film.paint(&painter, QRect((width() - 22) / 2, (height() - 22) / 2, 22, 22));
}
