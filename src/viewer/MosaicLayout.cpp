#include "viewer/MosaicLayout.h"

#include <algorithm>

namespace MosaicLayout {

QSizeF surfaceSize(const QSizeF& available, double aspect)
{
    if (!(aspect > 0))
        aspect = 1;
    const double width = std::max(std::min((available.height() - 24) * aspect, available.width() - 24), 1.0);
    return {width, width / aspect};
}

} // namespace MosaicLayout
