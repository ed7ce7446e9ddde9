/*
 * Shows one still that is fetched asynchronously, while newer requests overtake older ones.
 * setSource drops the old still at once, asks the running load to stop and starts another under a
 * higher generation number. The coroutine resolves the media, awaits the loader and stores its
 * result only if the widget still exists and the request is still the current one. Failures end
 * quietly, which leaves paintEvent drawing the symbol.
 */
#include "hooks/ui/HookSourceThumbnail.h"

#include "timeline/TimelineThumbnail.h"
#include "ui/SymbolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <exception>

namespace {

constexpr qreal cornerRadius = 6;
constexpr int filmSize = 22;

} // namespace

HookSourceThumbnail::HookSourceThumbnail(QWidget* parent)
    : QWidget(parent),
      loader([](QUrl url, double at, std::optional<REDRawSettings> raw, std::stop_token stop) {
          return TimelineThumbnail::loadExact(std::move(url), at, std::move(raw), std::move(stop));
      })
{
    setFixedSize(100, 66);
}

HookSourceThumbnail::~HookSourceThumbnail()
{
    // This only asks the loader to stop. A load that finishes later finds its QPointer null and
    // leaves the widget alone.
    if (m_stop)
        m_stop->request_stop();
}

void HookSourceThumbnail::setSource(const VideoClip& clip, double time)
{
    // 17 significant digits tell any two different doubles apart, so even a tiny change of time
    // gives a new key.
    const QString key = clip.id.toString(QUuid::WithoutBraces).toUpper() + QString::number(time, 'g', 17);
    setAccessibleName(QStringLiteral("Selected video: ") + clip.source.name());
    if (m_key == key)
        return;
    m_key = key;
    if (m_stop)
        m_stop->request_stop();
    // A stop source cannot be reset once stopped, so the new load needs a fresh one.
    m_stop.emplace();
    m_image.reset();
    update();
    emit imageChanged();
    load(this, ++m_generation, clip, time, m_stop->get_token());
}

// A static coroutine with by-value parameters: its frame can outlive both the caller's arguments
// and the widget, so neither a reference nor a plain this would hold across the await.
QCoro::Task<> HookSourceThumbnail::load(QPointer<HookSourceThumbnail> self, int generation, VideoClip clip,
                                        double time, std::stop_token stop)
{
    QUrl url;
    try {
        url = clip.source.resolve();
    } catch (const std::exception&) {
        co_return; // missing media keeps the film symbol
    }
    // The loader works in the source's own time, so the timeline time is converted first.
    const double sourceTime = clip.sourceTime(time);
    const std::optional<REDRawSettings> raw = clip.source.isRED() ? std::optional(clip.raw) : std::nullopt;
    QImage still;
    try {
        QCoro::Task<QImage> loading = self->loader(url, sourceTime, raw, stop);
        still = co_await std::move(loading);
    } catch (const std::exception&) {
        co_return;
    }
    // The null test must come first because a later test reads through self. The generation test
    // catches a loader that finishes despite the stop request: load 3 returning after load 4 has
    // begun is dropped.
    if (!self || stop.stop_requested() || generation != self->m_generation || still.isNull())
        co_return;
    self->m_image = still;
    self->update();
    emit self->imageChanged();
}

void HookSourceThumbnail::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds = rect();
    QPainterPath clip;
    clip.addRoundedRect(bounds, cornerRadius, cornerRadius);
    painter.setClipPath(clip);
    painter.fillRect(bounds, QColor(0, 0, 0, 64));
    if (m_image) {
        // The whole image is fitted and centred: 1920 x 1080 in 100 x 66 becomes 100 x 56.25, with
        // 4.875 pixels of the well above and below.
        const QSizeF fitted = QSizeF(m_image->size()).scaled(bounds.size(), Qt::KeepAspectRatio);
        const QRectF target(bounds.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        painter.drawImage(target, *m_image);
        return;
    }
    const QIcon film = SymbolIcons::icon(QStringLiteral("film"), filmSize, palette().color(QPalette::PlaceholderText));
    const QRect box(int(bounds.center().x()) - filmSize / 2, int(bounds.center().y()) - filmSize / 2, filmSize,
                    filmSize);
    film.paint(&painter, box);
}
