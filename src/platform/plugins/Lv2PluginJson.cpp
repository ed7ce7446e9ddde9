#include "Lv2PluginJson.h"

#include <concepts>
#include <type_traits>

template <>
struct EnumTable<Lv2Port::Kind> {
    static constexpr std::array<EnumEntry<Lv2Port::Kind>, 4> entries{{{Lv2Port::Kind::audio, "audio"},
                                                                      {Lv2Port::Kind::control, "control"},
                                                                      {Lv2Port::Kind::cv, "cv"},
                                                                      {Lv2Port::Kind::other, "other"}}};
};

namespace {

template <typename R, typename T>
concept RecordOf = std::same_as<std::remove_const_t<R>, T>;

// How a field is kept: always, or only when it differs from its default (most ports are neither
// toggles nor steps and carry no unit, so the file stays small and quick to read).
enum class Kept { always, unlessDefault };

// Each record's stored fields, listed once for reading and writing. The component codes are not
// among them: they follow the URI.
template <RecordOf<Lv2ScalePoint> R, typename Visit>
void fields(R& point, Visit&& visit)
{
    visit("label", point.label, Kept::always);
    visit("value", point.value, Kept::always);
}

template <RecordOf<Lv2Port> R, typename Visit>
void fields(R& port, Visit&& visit)
{
    visit("index", port.index, Kept::always);
    visit("symbol", port.symbol, Kept::always);
    visit("name", port.name, Kept::always);
    visit("kind", port.kind, Kept::always);
    visit("input", port.input, Kept::always);
    visit("minimum", port.minimum, Kept::unlessDefault);
    visit("maximum", port.maximum, Kept::unlessDefault);
    visit("default", port.defaultValue, Kept::unlessDefault);
    visit("unit", port.unit, Kept::unlessDefault);
    visit("scalePoints", port.scalePoints, Kept::unlessDefault);
    visit("toggled", port.toggled, Kept::unlessDefault);
    visit("integer", port.integer, Kept::unlessDefault);
    visit("enumeration", port.enumeration, Kept::unlessDefault);
    visit("reportsLatency", port.reportsLatency, Kept::unlessDefault);
}

template <RecordOf<Lv2Plugin> R, typename Visit>
void fields(R& plugin, Visit&& visit)
{
    visit("uri", plugin.uri, Kept::always);
    visit("name", plugin.name, Kept::always);
    visit("manufacturer", plugin.manufacturer, Kept::unlessDefault);
    visit("minorVersion", plugin.minorVersion, Kept::unlessDefault);
    visit("microVersion", plugin.microVersion, Kept::unlessDefault);
    visit("bundlePath", plugin.bundlePath, Kept::always);
    visit("libraryPath", plugin.libraryPath, Kept::always);
    visit("ports", plugin.ports, Kept::always);
}

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

// The records above as stored JSON objects. A field kept always is required; one at its default
// is left out, and a missing one reads as the default.
template <typename T>
struct FieldCoding {
    static T read(const Json& value, const JsonPath& path)
    {
        const JsonReader reader(value, path);
        T record;
        fields(record, [&]<typename F>(const char* key, F& field, Kept kept) {
            if constexpr (IsOptional<F>::value)
                field = reader.readOptional<typename F::value_type>(key);
            else
                field = kept == Kept::always ? reader.read<F>(key) : reader.read<F>(key, F{});
        });
        return record;
    }
    static Json write(const T& record)
    {
        JsonWriter writer;
        fields(record, [&]<typename F>(const char* key, const F& field, Kept kept) {
            if constexpr (IsOptional<F>::value)
                writer.putIfPresent(key, field);
            else if (kept == Kept::always || !(field == F{}))
                writer.put(key, field);
        });
        return writer.take();
    }
};

} // namespace

template <>
struct JsonCoding<Lv2ScalePoint> : FieldCoding<Lv2ScalePoint> {};
template <>
struct JsonCoding<Lv2Port> : FieldCoding<Lv2Port> {};

Lv2Plugin JsonCoding<Lv2Plugin>::read(const Json& value, const JsonPath& path)
{
    Lv2Plugin plugin = FieldCoding<Lv2Plugin>::read(value, path);
    plugin.codes = Lv2ComponentCodes::forUri(plugin.uri);
    return plugin;
}

Json JsonCoding<Lv2Plugin>::write(const Lv2Plugin& plugin)
{
    return FieldCoding<Lv2Plugin>::write(plugin);
}

