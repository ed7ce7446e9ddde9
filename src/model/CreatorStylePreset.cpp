#include "CreatorStylePreset.h"

#include "base/UserDefaults.h"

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
