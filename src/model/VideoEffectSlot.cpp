/*
 * Creates, checks and stores one effect of a chain. The table from controls() drives both ends:
 * the constructor copies its defaults into the slot and validated() tests the numbers against its
 * ranges. Reading starts from such a default slot, overlays what is stored and finishes with
 * validation, so a number out of range throws instead of yielding a slot.
 */
#include "VideoEffectSlot.h"

#include "model/VideoEffectError.h"

#include <cmath>

VideoEffectSlot::VideoEffectSlot(VideoEffectKind kind, UuidSource& uuids) : id(uuids.make()), kind(kind)
{
    // Numbers without a control stay 0: sepia starts as 0.5, 0, 0 and greenScreen as 0.35, 0.12,
    // 0.5.
    for (const VideoEffectControl& control : controls(kind))
        (*this)[control.id] = control.defaultValue;
}

VideoEffectSlot::VideoEffectSlot(const VideoCubeLUT& table, UuidSource& uuids) : VideoEffectSlot(VideoEffectKind::lut, uuids)
{
    lut = table;
}

double& VideoEffectSlot::operator[](VideoEffectParameter parameter)
{
    switch (parameter) {
    case VideoEffectParameter::secondary: return secondary;
    case VideoEffectParameter::tertiary: return tertiary;
    case VideoEffectParameter::amount: break;
    }
    return amount;
}

double VideoEffectSlot::operator[](VideoEffectParameter parameter) const
{
    // The cast only reuses the switch above; the number is returned by value, so a const slot is
    // not changed.
    return const_cast<VideoEffectSlot&>(*this)[parameter];
}

bool VideoEffectSlot::isActive() const
{
    if (!enabled)
        return false;
    // Numbers are compared with the values that leave the picture alone, which need not be the
    // defaults: a new exposure slot at 0 is inactive, a new vignette at 0.6 is active.
    switch (kind) {
    case VideoEffectKind::colorControls: return amount != 0 || secondary != 1 || tertiary != 1;
    case VideoEffectKind::colorWheels: return wheels.isActive();
    case VideoEffectKind::whiteBalance: return amount != 6500 || secondary != 0;
    case VideoEffectKind::highlightsShadows: return amount != 1 || secondary != 0;
    case VideoEffectKind::greenScreen:
    // No setting of these two counts as neutral, so being enabled is enough.
    case VideoEffectKind::personCutout: return true;
    case VideoEffectKind::exposure:
    case VideoEffectKind::vignette:
    case VideoEffectKind::sepia:
    case VideoEffectKind::blur:
    case VideoEffectKind::sharpen:
    // Judged by its mix alone; a missing table is the concern of validated(true).
    case VideoEffectKind::lut:
    case VideoEffectKind::filmGrain: return amount != 0;
    }
    return false;
}

void VideoEffectSlot::validated(bool requireLUT) const
{
    // Covers all three numbers, as the loop below sees only those with a control: a NaN tertiary
    // fails even for exposure.
    bool valid = std::isfinite(amount) && std::isfinite(secondary) && std::isfinite(tertiary);
    for (const VideoEffectControl& control : controls(kind))
        valid = valid && control.range.contains((*this)[control.id]);
    if (!valid)
        throw VideoEffectError(QStringLiteral("Check the %1 settings.").arg(title(kind).toLower()));
    // Loading passes false, so a slot still waiting for its table can be read back; a bypassed
    // slot passes either way.
    if (requireLUT && enabled && kind == VideoEffectKind::lut && !lut)
        throw VideoEffectError(QStringLiteral("Import a .cube file for this LUT, or bypass/remove its effect slot."));
    if (kind == VideoEffectKind::colorWheels)
        wheels.validated();
}

VideoEffectSlot VideoEffectSlot::fromJson(const JsonReader& reader)
{
    // The kind comes first because it selects the defaults, which then serve as fallbacks for
    // absent keys.
    VideoEffectSlot slot(reader.read<VideoEffectKind>("kind"));
    slot.id = reader.read<QUuid>("id", slot.id);
    slot.enabled = reader.read<bool>("enabled", slot.enabled);
    slot.amount = reader.read<double>("amount", slot.amount);
    slot.secondary = reader.read<double>("secondary", slot.secondary);
    slot.tertiary = reader.read<double>("tertiary", slot.tertiary);
    slot.lut = reader.readOptional<VideoCubeLUT>("lut");
    slot.keyColor = reader.read<VideoChromaKeyColor>("keyColor", slot.keyColor);
    slot.wheels = reader.read<VideoColorWheels>("wheels", slot.wheels);
    slot.validated(false);
    return slot;
}

Json VideoEffectSlot::toJson() const
{
    JsonWriter writer;
    writer.put("id", id)
        .put("kind", kind)
        .put("enabled", enabled)
        .put("amount", amount)
        .put("secondary", secondary)
        .put("tertiary", tertiary)
        .putIfPresent("lut", lut)
        .put("keyColor", keyColor)
        .put("wheels", wheels);
    return writer.take();
}
