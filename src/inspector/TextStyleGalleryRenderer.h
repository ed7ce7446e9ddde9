#pragma once

#include "model/VideoProjectStyle.h"

#include <QImage>
#include <QMap>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <stop_token>

// The previews of the text style gallery: each starter's name drawn in that style.
namespace TextStyleGalleryRenderer {

using Images = QMap<QString, QImage>;

// Each style's name at size 360 rasterised at 720 × 240 in the middle (0.5, 0.5, width 0.96);
// a style without a raster is left out. The stop is tested before each style; a stop gives an
// empty map.
Images render(const QList<VideoProjectStyle>& styles, std::stop_token stop);

// Registers the bundled fonts on the GUI thread, then renders the starters on the pool. Nothing
// once the stop was requested, so a caller never adopts a partial map.
QCoro::Task<std::optional<Images>> run(std::stop_token stop);

} // namespace TextStyleGalleryRenderer
