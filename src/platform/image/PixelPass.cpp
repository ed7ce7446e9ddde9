#include "PixelPass.h"

#include <opencv2/core/utility.hpp>

#include <algorithm>

namespace PixelPass {

void forRows(int rows, int pixelsPerRow, const std::function<void(int, int)>& body)
{
    if (rows <= 0)
        return;
    // Small images are not worth waking the pool for.
    constexpr long long pixelsPerStripe = 1 << 15;
    const long long pixels = static_cast<long long>(rows) * std::max(pixelsPerRow, 1);
    if (pixels <= pixelsPerStripe) {
        body(0, rows);
        return;
    }
    const double stripes = std::min<double>(rows, static_cast<double>(pixels / pixelsPerStripe));
    cv::parallel_for_(cv::Range(0, rows), [&body](const cv::Range& range) { body(range.start, range.end); },
                      stripes);
}

} // namespace PixelPass
