/*
 * Draws each style's name in that style's own font, colours and treatment, away from the calling
 * thread. run() registers the fonts, hands render() to the thread pool and awaits its map. Both
 * test the same stop token, so a stopped run ends early and its result is dropped.
 */
#include "inspector/TextStyleGalleryRenderer.h"

#include "assets/GraphicFonts.h"
#include "model/VideoTitle.h"
#include "render/overlays/VideoTextRaster.h"

#include <QtConcurrent>

#include <qcoro/qcorofuture.h>

namespace TextStyleGalleryRenderer {

Images render(const QList<VideoProjectStyle>& styles, std::stop_token stop)
{
    Images images;
    for (const VideoProjectStyle& style : styles) {
        if (stop.stop_requested())
            return {};
        VideoTitle title;
        title.text = style.name;
        title.font = style.font;
        title.size = 360;
        title.color = style.color;
        title.gradient = style.gradient;
        title.treatment = style.treatment;
        VideoTextLayout layout;
        layout.x = 0.5;
        layout.y = 0.5;
        layout.width = 0.96;
        layout.rotation = 0;
        const std::optional<OverlayRaster> raster = VideoTextRaster::image(title, Geometry::Size{720, 240}, layout);
        // Images are keyed by name, so if two styles share one, the later decides: its image
        // replaces the earlier one, and its failure removes it.
        if (raster && !raster->image.isNull())
            images.insert(style.name, raster->frameImage());
        else
            images.remove(style.name);
    }
    return images;
}

QCoro::Task<std::optional<Images>> run(std::stop_token stop)
{
    // Comes before the pool job starts, so the fonts are registered by the time render() names
    // them.
    GraphicFonts::registerBundled();
    if (stop.stop_requested())
        co_return std::nullopt;
    // The future is made outside the co_await expression: g++ 12 destroys temporaries of that
    // expression twice.
    QFuture<Images> running
        = QtConcurrent::run([styles = VideoProjectStyle::starters(), stop] { return render(styles, stop); });
    // Suspends the coroutine instead of blocking its thread. The job holds its own copies of the
    // style list and the token.
    Images images = co_await running;
    // A stop during the last style still leaves render() with a full map, and an earlier one gives
    // an empty map; this second test turns both into nothing.
    if (stop.stop_requested())
        co_return std::nullopt;
    co_return images;
}

} // namespace TextStyleGalleryRenderer
