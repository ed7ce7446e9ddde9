/*
 * Checks a crop's insets and stores them as JSON. fromJson() does not call valid(), so testing the
 * result is left to the caller.
 */
#include "VideoCrop.h"

#include <cmath>

namespace {

bool insetValid(double inset)
{
    return std::isfinite(inset) && inset >= 0 && inset <= 0.95;
}

} // namespace

bool VideoCrop::valid() const
{
    // Left 0.5 and right 0.5 each pass alone, but their sum of 1 would leave no picture.
    return insetValid(left) && insetValid(right) && insetValid(top) && insetValid(bottom) && left + right < 0.98
        && top + bottom < 0.98;
}

VideoCrop VideoCrop::fromJson(const JsonReader& reader)
{
    VideoCrop crop;
    crop.left = reader.read<double>("left");
    crop.right = reader.read<double>("right");
    crop.top = reader.read<double>("top");
    crop.bottom = reader.read<double>("bottom");
    return crop;
}

Json VideoCrop::toJson() const
{
    JsonWriter writer;
    writer.put("left", left).put("right", right).put("top", top).put("bottom", bottom);
    return writer.take();
}
