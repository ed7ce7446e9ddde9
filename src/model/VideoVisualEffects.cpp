/*
 * Holds the logic for a clip's or track's visual effects: five fixed adjustments plus an ordered
 * list of slots. The enabled flag gates both when activity is judged, while legacyEnabled gates
 * the five adjustments alone. Ranges are enforced by validated(), not by the constructor or the
 * slot edits; fromJson() calls it before returning.
 */
#include "VideoVisualEffects.h"

#include "model/VideoEffectError.h"

#include <QSet>

#include <cmath>

namespace {

bool within(double value, double lower, double upper)
{
    // NaN and infinities fail; both bounds are included.
    return std::isfinite(value) && value >= lower && value <= upper;
}

} // namespace

// legacyEnabled is not a parameter and starts true; to switch the five adjustments off, set the
// member afterwards.
VideoVisualEffects::VideoVisualEffects(bool enabled, double brightness, double contrast, double saturation, double blur,
                                       double sharpness, QList<VideoEffectSlot> effectSlots)
    : enabled(enabled),
      legacyEnabled(true),
      brightness(brightness),
      contrast(contrast),
      saturation(saturation),
      blur(blur),
      sharpness(sharpness),
      effectSlots(std::move(effectSlots))
{
}

bool VideoVisualEffects::hasLegacyAdjustments() const
{
    return brightness != 0 || contrast != 1 || saturation != 1 || blur != 0 || sharpness != 0;
}

bool VideoVisualEffects::isActive() const
{
    if (!enabled)
        return false;
    if (legacyEnabled && hasLegacyAdjustments())
        return true;
    return std::any_of(effectSlots.cbegin(), effectSlots.cend(), [](const VideoEffectSlot& slot) { return slot.isActive(); });
}

bool VideoVisualEffects::requiresCompositedPreview() const
{
    if (!enabled)
        return false;
    if (legacyEnabled && hasLegacyAdjustments())
        return true;
    // Unlike isActive(), this counts an enabled slot even when the slot's own isActive() is false.
    return std::any_of(effectSlots.cbegin(), effectSlots.cend(), [](const VideoEffectSlot& slot) { return slot.enabled; });
}

void VideoVisualEffects::validated(bool requireLUT) const
{
    bool valid = within(brightness, -1, 1) && within(contrast, 0, 3) && within(saturation, 0, 3) && within(blur, 0, 100)
        && within(sharpness, 0, 2) && effectSlots.size() <= maximumSlots;
    QSet<QUuid> ids;
    for (const VideoEffectSlot& slot : effectSlots) {
        if (!valid)
            break;
        // A repeated id is a failure because removeSlot() and moveSlot() find slots by id and act
        // on the first match.
        if (ids.contains(slot.id))
            valid = false;
        ids.insert(slot.id);
    }
    if (!valid)
        throw VideoEffectError(QStringLiteral("Check the video effect settings (up to 16 distinct slots per clip or track)."));
    // Slots are checked one by one after the list as a whole has passed. The LUT requirement is
    // passed on only when the effects are enabled.
    for (const VideoEffectSlot& slot : effectSlots)
        slot.validated(requireLUT && enabled);
}

bool VideoVisualEffects::removeSlot(const QUuid& id)
{
    for (qsizetype i = 0; i < effectSlots.size(); ++i) {
        if (effectSlots[i].id == id) {
            effectSlots.removeAt(i);
            return true;
        }
    }
    return false;
}

bool VideoVisualEffects::moveSlot(const QUuid& id, int offset)
{
    if (offset != -1 && offset != 1)
        return false;
    for (qsizetype i = 0; i < effectSlots.size(); ++i) {
        if (effectSlots[i].id != id)
            continue;
        const qsizetype target = i + offset;
        if (target < 0 || target >= effectSlots.size())
            return false;
        // The target needs no correction after the removal: with A, B, C, moving A by 1 first
        // leaves B, C, then inserts at 1 to give B, A, C.
        effectSlots.insert(target, effectSlots.takeAt(i));
        return true;
    }
    return false;
}

VideoVisualEffects VideoVisualEffects::fromJson(const JsonReader& reader)
{
    VideoVisualEffects effects;
    effects.enabled = reader.read<bool>("enabled", true);
    effects.legacyEnabled = reader.read<bool>("legacyEnabled", true);
    effects.brightness = reader.read<double>("brightness", 0);
    effects.contrast = reader.read<double>("contrast", 1);
    effects.saturation = reader.read<double>("saturation", 1);
    effects.blur = reader.read<double>("blur", 0);
    effects.sharpness = reader.read<double>("sharpness", 0);
    effects.effectSlots = reader.read<QList<VideoEffectSlot>>("slots", {});
    // Out-of-range settings do not load: a stored brightness of 2 throws here. The LUT requirement
    // is left off while reading.
    effects.validated(false);
    return effects;
}

Json VideoVisualEffects::toJson() const
{
    JsonWriter writer;
    writer.put("enabled", enabled)
        .put("legacyEnabled", legacyEnabled)
        .put("brightness", brightness)
        .put("contrast", contrast)
        .put("saturation", saturation)
        .put("blur", blur)
        .put("sharpness", sharpness)
        .put("slots", effectSlots);
    return writer.take();
}
