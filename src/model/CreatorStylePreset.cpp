/*
 * Keeps the user's style presets as one JSON list in the user defaults. save reads the whole list,
 * replaces or appends one preset and hands the list to setSaved, which writes it back whole.
 * Reading treats undecodable bytes as an empty list, so setSaved sets such bytes aside before it
 * overwrites them.
 */
#include "CreatorStylePreset.h"

#include "base/UserDefaults.h"
#include "base/UuidSource.h"

namespace {

// Decodes only to learn whether it works; saved cannot tell, as it returns an empty list both for
// bad bytes and for a stored empty list.
bool decodes(const QByteArray& data)
{
    try {
        StoredJson::decode<QList<CreatorStylePreset>>(data);
        return true;
    } catch (const UserFacingError&) {
        return false;
    }
}

} // namespace

QList<CreatorStylePreset> CreatorStylePreset::saved(const UserDefaults& defaults)
{
    const QByteArray data = defaults.data(savedKey);
    if (data.isEmpty())
        return {};
    try {
        return StoredJson::decode<QList<CreatorStylePreset>>(data);
    } catch (const UserFacingError&) {
        return {};
    }
}

QList<CreatorStylePreset> CreatorStylePreset::saved()
{
    return saved(UserDefaults::standard());
}

void CreatorStylePreset::setSaved(const QList<CreatorStylePreset>& presets, UserDefaults& defaults)
{
    QByteArray data;
    try {
        // Encoding comes before any write, so a failure here leaves both keys as they were.
        data = StoredJson::encode(presets, -1);
    } catch (const UserFacingError&) {
        return;
    }
    const QByteArray stored = defaults.data(savedKey);
    // Must run before savedKey is overwritten below. There is one slot, so a later unreadable
    // value replaces an earlier copy.
    if (!stored.isEmpty() && !decodes(stored))
        defaults.setValue(unreadableKey, stored);
    defaults.setValue(savedKey, data);
}

CreatorStylePreset CreatorStylePreset::save(const VideoProjectStyle& style, const VideoLookSettings& look,
                                            UserDefaults& defaults, UuidSource& uuids)
{
    const QString name = style.name.trimmed();
    QList<CreatorStylePreset> presets = saved(defaults);
    // Saving " Bold " removes an existing "Bold" and the new preset goes to the end with a new id.
    // The comparison uses the name before the "My style" fallback, so a blank name does not
    // replace presets called that.
    presets.removeIf([&](const CreatorStylePreset& preset) { return preset.style.name == name; });
    CreatorStylePreset preset{uuids.make(), style, look};
    preset.style.name = name.isEmpty() ? QStringLiteral("My style") : name;
    presets.append(preset);
    setSaved(presets, defaults);
    return preset;
}

CreatorStylePreset CreatorStylePreset::fromJson(const JsonReader& reader)
{
    return {reader.read<QUuid>("id"), reader.read<VideoProjectStyle>("style"), reader.read<VideoLookSettings>("look")};
}

Json CreatorStylePreset::toJson() const
{
    JsonWriter writer;
    writer.put("id", id).put("style", style).put("look", look);
    return writer.take();
}
