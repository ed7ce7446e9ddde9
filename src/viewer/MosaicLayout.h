#pragma once

#include <QSizeF>

namespace MosaicLayout {

// The preview surface inside a tile of the available size: as large as fits with 24 pt to
// spare on each axis, at least 1 wide, at the aspect (width / height).
QSizeF surfaceSize(const QSizeF& available, double aspect);

} // namespace MosaicLayout
