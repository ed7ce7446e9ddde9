/*
 * Combines the wheels, white balance and tone controls of one grade: finds the wheel for a tonal
 * range, tells whether the grade has an effect, checks it and stores it. Wheels and white balance
 * check themselves, while the plain numbers are checked here. fromJson() ends with validated(), so
 * a grade that breaks a rule throws instead of being returned.
 */
#include "VideoColorWheels.h"

#include "model/VideoEffectError.h"

#include <cmath>
#include <utility>

namespace {

bool within(double value, double lower, double upper)
{
    return std::isfinite(value) && value >= lower && value <= upper;
}

} // namespace

VideoColorWheel& VideoColorWheels::operator[](VideoTonalRange range)
{
    // The const overload holds the one switch. Casting const away is allowed because this overload
    // runs only on a non-const object, whose wheels are not const either.
    return const_cast<VideoColorWheel&>(std::as_const(*this)[range]);
}

const VideoColorWheel& VideoColorWheels::operator[](VideoTonalRange range) const
{
    switch (range) {
    case VideoTonalRange::shadows: return shadows;
    case VideoTonalRange::midtones: return midtones;
    case VideoTonalRange::highlights: return highlights;
    // master shares the return below with values outside the enum, so a reference always comes
    // back.
    case VideoTonalRange::master: break;
    }
    return master;
}

bool VideoColorWheels::isActive() const
{
    // Written as a negation so that a NaN mix also counts as inactive; mix <= 0 would let it
    // through.
    if (!(mix > 0))
        return false;
    return master.isActive() || shadows.isActive() || midtones.isActive() || highlights.isActive()
        || whiteBalance.isActive() || contrast != 1 || temperature != 0 || tint != 0 || brightness != 0
        || blackPoint != 0;
}

void VideoColorWheels::validated() const
{
    // A new tonal range needs its own case in operator[], or this loop would check master again in
    // its place.
    for (VideoTonalRange range : allCases<VideoTonalRange>())
        (*this)[range].validated();
    whiteBalance.validated();
    const bool valid = within(contrast, 0.5, 1.5) && within(temperature, -1, 1) && within(tint, -1, 1)
        && within(brightness, -1, 1) && within(blackPoint, -1, 1) && within(mix, 0, 1);
    if (!valid)
        throw VideoEffectError(QStringLiteral("Check the color adjustment settings."));
}

VideoColorWheels VideoColorWheels::fromJson(const JsonReader& reader)
{
    VideoColorWheels wheels;
    // The fallbacks repeat the header's initializers and must change with them.
    wheels.master = reader.read<VideoColorWheel>("master", {});
    wheels.shadows = reader.read<VideoColorWheel>("shadows", {});
    wheels.midtones = reader.read<VideoColorWheel>("midtones", {});
    wheels.highlights = reader.read<VideoColorWheel>("highlights", {});
    wheels.whiteBalance = reader.read<VideoWhiteBalanceCorrection>("whiteBalance", {});
    wheels.contrast = reader.read<double>("contrast", 1);
    wheels.temperature = reader.read<double>("temperature", 0);
    wheels.tint = reader.read<double>("tint", 0);
    wheels.brightness = reader.read<double>("brightness", 0);
    wheels.blackPoint = reader.read<double>("blackPoint", 0);
    wheels.mix = reader.read<double>("mix", 1);
    wheels.validated();
    return wheels;
}

Json VideoColorWheels::toJson() const
{
    JsonWriter writer;
    writer.put("master", master)
        .put("shadows", shadows)
        .put("midtones", midtones)
        .put("highlights", highlights)
        .put("whiteBalance", whiteBalance)
        .put("contrast", contrast)
        .put("temperature", temperature)
        .put("tint", tint)
        .put("brightness", brightness)
        .put("blackPoint", blackPoint)
        .put("mix", mix);
    return writer.take();
}
