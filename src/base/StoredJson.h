/*
 * Turns C++ values into JSON trees and back, picking a JsonCoding specialization for each type at
 * compile time. A read starts at decode or fromJson with a root JsonPath, goes to the coding of T
 * and descends through JsonReader, lists and maps, adding one child path on the stack per step. A
 * failed check throws, so no partly read value comes back. Writes run the other way without a
 * path, and encode passes the finished tree to serialize. Readers and paths borrow what they refer
 * to, so they must not be kept after the read.
 */
#pragma once

// Stored JSON: typed reads and writes over nlohmann::json.
//
// Records opt in with two members:
//   static T fromJson(const JsonReader& reader);   // throws JsonError
//   Json toJson() const;                           // throws JsonError for non-finite numbers
// Enumerations opt in through EnumTable (EnumRaw.h).
//
// Reads are typed: 1.5 is not an integer, -1 is not unsigned, null counts as a missing key,
// UUIDs are read in either case, binary data is strict Base64, dates are seconds since
// 2001-01-01 00:00 UTC. Writes sort keys, write UUIDs upper-case without braces and refuse
// non-finite numbers.

#include "EnumRaw.h"
#include "UserFacingError.h"

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QUuid>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <utility>
#include <concepts>
#include <limits>
#include <optional>
#include <type_traits>

using Json = nlohmann::json;

// A stored value could not be read or written.
class JsonError : public UserFacingError {
public:
    using UserFacingError::UserFacingError;
};

// Where a value sits in a document; printed only when a read fails.
class JsonPath {
public:
    // The root of a document: no parent, no key and depth 0.
    JsonPath() = default;
    // Stores pointers and copies nothing, so both the parent and the key must outlive this path.
    JsonPath(const JsonPath* parent, const char* key) : m_parent(parent), m_key(key), m_depth(depthBelow(parent)) {}
    // For map keys, which exist only at run time; the QString must stay alive as long as the path.
    JsonPath(const JsonPath* parent, const QString* key) : m_parent(parent), m_qkey(key), m_depth(depthBelow(parent)) {}
    JsonPath(const JsonPath* parent, qsizetype index) : m_parent(parent), m_index(index), m_depth(depthBelow(parent)) {}

    QString text() const; // "clips[2].source.path"
    int depth() const { return m_depth; }

private:
    // Counts steps from the root: in clips[2].source, clips has depth 1, [2] has depth 2 and
    // source has depth 3.
    static int depthBelow(const JsonPath* parent) { return parent ? parent->m_depth + 1 : 1; }

    const JsonPath* m_parent = nullptr;
    // The constructor used sets one of m_key, m_qkey and m_index; the root leaves all three unset,
    // with -1 meaning no list index.
    const char* m_key = nullptr;
    const QString* m_qkey = nullptr;
    qsizetype m_index = -1;
    int m_depth = 0;
};

namespace StoredJson {

// Nested records are read to this depth at most.
inline constexpr int maximumDepth = 64;

// These must stay noreturn: callers dereference an optional or pointer right after the check, and
// the whole-number read ends in failType without a return value.
[[noreturn]] void failType(const JsonPath& path, const char* expected);
[[noreturn]] void failMissing(const JsonPath& path);
[[noreturn]] void failValue(const JsonPath& path, const QString& detail);
// Takes no path because the write functions do not carry one.
[[noreturn]] void failNotFinite();

QString uuidText(const QUuid& uuid);                // upper-case, no braces
std::optional<QUuid> parseUuid(const QString& text); // 8-4-4-4-12 hex digits, either case
// Gives no value for malformed text, so that the caller can raise the failure with its own path.
std::optional<QByteArray> decodeBase64Strict(const QString& text);
double secondsSinceReferenceDate(const QDateTime& date);
QDateTime dateFromReferenceSeconds(double seconds);

QString readString(const Json& value, const JsonPath& path);

// Parses text; malformed JSON throws JsonError.
Json parse(const QByteArray& bytes);
// Two-space indentation (or compact with indent < 0), keys sorted.
QByteArray serialize(const Json& value, int indent = 2);
// Writes atomically after creating the folder; throws UserFacingError.
void writeFile(const QString& path, const Json& value, int indent = 2);

} // namespace StoredJson

// Declared but not defined, so using a type without a matching specialization fails to compile
// instead of being stored in some default form.
template <typename T>
struct JsonCoding;

class JsonReader;

// Both members are required with exactly these result types. A type with only one of them does not
// match, and its JsonCoding stays undefined.
template <typename T>
concept JsonRecord = requires(const T& value, const JsonReader& reader) {
    { T::fromJson(reader) } -> std::same_as<T>;
    { value.toJson() } -> std::same_as<Json>;
};

// Reads one object's keys.
class JsonReader {
public:
    // Throws JsonError unless the value is an object, or when nested too deep.
    JsonReader(const Json& value, const JsonPath& path);

    // Present and not null.
    bool contains(const char* key) const { return find(key) != nullptr; }
    // The value under key, or nullptr when missing or null.
    const Json* find(const char* key) const;

    // A required key.
    template <typename T>
    T read(const char* key) const
    {
        // Built before the lookup because the missing-key failure needs it too. It points into
        // m_path and lives until the nested read returns.
        const JsonPath child(&m_path, key);
        const Json* value = find(key);
        if (!value)
            StoredJson::failMissing(child);
        return JsonCoding<T>::read(*value, child);
    }

    // An optional key with a default.
    template <typename T>
    T read(const char* key, T fallback) const
    {
        // The fallback covers a missing or null key only. A value of the wrong type still throws,
        // so damaged data is not mistaken for a default.
        const Json* value = find(key);
        if (!value)
            return fallback;
        const JsonPath child(&m_path, key);
        return JsonCoding<T>::read(*value, child);
    }

    // An optional key whose absence is kept.
    template <typename T>
    std::optional<T> readOptional(const char* key) const
    {
        // Use this for keys that may be absent: read<std::optional<T>>(key) without a fallback
        // throws even for null, because find reports null as missing.
        const Json* value = find(key);
        if (!value)
            return std::nullopt;
        const JsonPath child(&m_path, key);
        return JsonCoding<T>::read(*value, child);
    }

    // Lets a fromJson inspect the raw value itself and report failures with the same path.
    const Json& json() const { return m_value; }
    const JsonPath& path() const { return m_path; }

private:
    // References, not copies: the reader is valid only while the value and the path given to it
    // exist.
    const Json& m_value;
    const JsonPath& m_path;
};

// Builds one object.
class JsonWriter {
public:
    template <typename T>
    JsonWriter& put(const char* key, const T& value)
    {
        // Putting the same key again replaces the earlier value. An empty optional is written as
        // null here, whereas putIfPresent leaves the key out.
        m_object[key] = JsonCoding<T>::write(value);
        return *this;
    }

    template <typename T>
    JsonWriter& putIfPresent(const char* key, const std::optional<T>& value)
    {
        if (value)
            m_object[key] = JsonCoding<T>::write(*value);
        return *this;
    }

    // Moves the object out, so call it once, after the last put.
    Json take() { return std::move(m_object); }

private:
    // Starts as an object because a default Json is null; a record with no keys must be written as
    // {} to be readable again.
    Json m_object = Json::object();
};

// ---- codings ----

template <JsonRecord T>
struct JsonCoding<T> {
    static T read(const Json& value, const JsonPath& path)
    {
        // The reader's constructor rejects non-objects and excessive nesting before fromJson runs,
        // so records need not check either.
        const JsonReader reader(value, path);
        return T::fromJson(reader);
    }
    static Json write(const T& value) { return value.toJson(); }
};

// No conversion from 0, 1 or text: only JSON booleans are accepted.
template <>
struct JsonCoding<bool> {
    static bool read(const Json& value, const JsonPath& path)
    {
        if (!value.is_boolean())
            StoredJson::failType(path, "true or false");
        return value.get<bool>();
    }
    static Json write(bool value) { return value; }
};

// Each branch checks the range before converting, so a stored number never wraps or gets cut to
// fit T. bool is excluded because it has its own coding.
template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct JsonCoding<T> {
    static T read(const Json& value, const JsonPath& path)
    {
        constexpr const char* expected = std::is_signed_v<T> ? "a whole number" : "a whole number of at least 0";
        // Must come before the signed branch: is_number_integer is also true for unsigned values,
        // and one above the 64-bit signed maximum would turn negative there. For an 8-bit unsigned
        // T, 300 exceeds 255 and fails.
        if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            if (number > std::uint64_t(std::numeric_limits<T>::max()))
                StoredJson::failType(path, expected);
            return T(number);
        }
        // Negative numbers arrive here. std::in_range compares by value across signedness, so -1
        // is refused for an unsigned T instead of becoming its maximum.
        if (value.is_number_integer()) {
            const auto number = value.get<std::int64_t>();
            if (!std::in_range<T>(number))
                StoredJson::failType(path, expected);
            return T(number);
        }
        // The upper bound is an exact power of two with a strict comparison, since the maximum of
        // a 64-bit type rounds up when converted to double. For a 32-bit signed T, 2147483647.0
        // passes and 2147483648.0 fails.
        if (value.is_number_float()) {
            const double number = value.get<double>();
            // Whole values written in float form (2.0) still count.
            if (std::isfinite(number) && number == std::trunc(number) && number >= double(std::numeric_limits<T>::min())
                && number < std::ldexp(1.0, std::numeric_limits<T>::digits))
                return T(number);
        }
        // Reached by text, lists, objects, booleans, null, fractions such as 1.5 and out-of-range
        // float values.
        StoredJson::failType(path, expected);
    }
    static Json write(T value) { return value; }
};

template <>
struct JsonCoding<double> {
    static double read(const Json& value, const JsonPath& path)
    {
        // Whole numbers count as well, so 3 is read as 3.0.
        if (!value.is_number())
            StoredJson::failType(path, "a number");
        return value.get<double>();
    }
    static Json write(double value)
    {
        // JSON has no form for NaN or infinity, so the write stops here instead of storing
        // something that cannot be read back as a number.
        if (!std::isfinite(value))
            StoredJson::failNotFinite();
        return value;
    }
};

template <>
struct JsonCoding<float> {
    static float read(const Json& value, const JsonPath& path)
    {
        const double number = JsonCoding<double>::read(value, path);
        // Checked before narrowing, because converting a double beyond the float range is
        // undefined. 1e39 fails; 0.1 passes and is merely rounded.
        if (std::abs(number) > double(std::numeric_limits<float>::max()))
            StoredJson::failType(path, "a number within the range of a 32-bit float");
        return float(number);
    }
    static Json write(float value) { return JsonCoding<double>::write(double(value)); }
};

template <>
struct JsonCoding<QString> {
    static QString read(const Json& value, const JsonPath& path) { return StoredJson::readString(value, path); }
    static Json write(const QString& value) { return value.toStdString(); }
};

template <>
struct JsonCoding<QUuid> {
    static QUuid read(const Json& value, const JsonPath& path)
    {
        const auto uuid = StoredJson::parseUuid(StoredJson::readString(value, path));
        if (!uuid)
            StoredJson::failType(path, "a UUID");
        return *uuid;
    }
    static Json write(const QUuid& value) { return StoredJson::uuidText(value).toStdString(); }
};

// Binary data as strict Base64.
template <>
struct JsonCoding<QByteArray> {
    static QByteArray read(const Json& value, const JsonPath& path)
    {
        const auto data = StoredJson::decodeBase64Strict(StoredJson::readString(value, path));
        if (!data)
            StoredJson::failType(path, "Base64 data");
        return *data;
    }
    static Json write(const QByteArray& value) { return value.toBase64().toStdString(); }
};

// Dates as seconds since 2001-01-01 00:00 UTC.
template <>
struct JsonCoding<QDateTime> {
    static QDateTime read(const Json& value, const JsonPath& path)
    {
        const double seconds = JsonCoding<double>::read(value, path);
        // The limit of 1e12 seconds is roughly 31,700 years either side of 2001 and is checked
        // before the conversion to a date.
        if (!std::isfinite(seconds) || std::abs(seconds) > 1e12)
            StoredJson::failType(path, "a date");
        return StoredJson::dateFromReferenceSeconds(seconds);
    }
    static Json write(const QDateTime& value)
    {
        // Goes through the double coding, so its check for non-finite numbers applies to dates
        // too.
        return JsonCoding<double>::write(StoredJson::secondsSinceReferenceDate(value));
    }
};

template <RawEnum E>
struct JsonCoding<E> {
    static E read(const Json& value, const JsonPath& path)
    {
        const QString text = StoredJson::readString(value, path);
        // An unknown raw text is an error that quotes the text; it does not fall back to some
        // default case.
        const auto parsed = fromRaw<E>(text);
        if (!parsed)
            StoredJson::failValue(path, QStringLiteral("has an unknown value “%1”").arg(text));
        return *parsed;
    }
    static Json write(E value) { return rawValue(value).toStdString(); }
};

// Matters where null reaches a coding directly, as in a list: [1, null] read as a list of optional
// integers keeps two elements, the second empty.
template <typename T>
struct JsonCoding<std::optional<T>> {
    static std::optional<T> read(const Json& value, const JsonPath& path)
    {
        if (value.is_null())
            return std::nullopt;
        return JsonCoding<T>::read(value, path);
    }
    static Json write(const std::optional<T>& value) { return value ? JsonCoding<T>::write(*value) : Json(nullptr); }
};

template <typename T>
struct JsonCoding<QList<T>> {
    static QList<T> read(const Json& value, const JsonPath& path)
    {
        if (!value.is_array())
            StoredJson::failType(path, "a list");
        // Lists have no JsonReader to check their depth, so they do it here before recursing. A
        // list at depth 64 is read; one at depth 65 is refused.
        if (path.depth() > StoredJson::maximumDepth)
            StoredJson::failValue(path, QStringLiteral("is nested too deeply"));
        QList<T> list;
        list.reserve(qsizetype(value.size()));
        qsizetype index = 0;
        for (const auto& element : value) {
            // The index goes into the path, so a failure names the exact element. One bad element
            // fails the whole list.
            const JsonPath child(&path, index++);
            list.append(JsonCoding<T>::read(element, child));
        }
        return list;
    }
    static Json write(const QList<T>& list)
    {
        // Created as an array so that an empty list is written as [] and not null, which read
        // would refuse.
        Json array = Json::array();
        for (const auto& element : list)
            array.push_back(JsonCoding<T>::write(element));
        return array;
    }
};

// Sets are arrays; written in a stable order (an enumeration's case order, else sorted text).
template <typename T>
struct JsonCoding<QSet<T>> {
    static QSet<T> read(const Json& value, const JsonPath& path)
    {
        // Shares the list's type and depth checks. Repeated elements are accepted and collapse
        // into one, so ["a", "a"] gives a set of one.
        const QList<T> list = JsonCoding<QList<T>>::read(value, path);
        return QSet<T>(list.begin(), list.end());
    }
    static Json write(const QSet<T>& set)
    {
        // QSet iterates in hash order, which can differ between runs; without sorting, equal sets
        // could produce different files.
        QList<T> list(set.begin(), set.end());
        if constexpr (RawEnum<T>) {
            std::sort(list.begin(), list.end(), [](T a, T b) { return caseIndex(a) < caseIndex(b); });
            return JsonCoding<QList<T>>::write(list);
        } else {
            std::vector<Json> elements;
            for (const auto& element : list)
                elements.push_back(JsonCoding<T>::write(element));
            // Compares the serialized text, so numbers are in text order: 10 comes before 9. The
            // order only has to be stable, since read ignores it.
            std::sort(elements.begin(), elements.end(), [](const Json& a, const Json& b) { return a.dump() < b.dump(); });
            return Json(elements);
        }
    }
};

// Maps are objects keyed by text.
template <typename T>
struct JsonCoding<QMap<QString, T>> {
    static QMap<QString, T> read(const Json& value, const JsonPath& path)
    {
        if (!value.is_object())
            StoredJson::failType(path, "an object");
        // The same limit as for lists, since maps recurse without a JsonReader as well.
        if (path.depth() > StoredJson::maximumDepth)
            StoredJson::failValue(path, QStringLiteral("is nested too deeply"));
        QMap<QString, T> map;
        for (auto it = value.begin(); it != value.end(); ++it) {
            // Must be a named local declared before child, which keeps a pointer to it during the
            // nested read.
            const QString key = QString::fromStdString(it.key());
            const JsonPath child(&path, &key);
            // A null entry is passed on to T's coding; it is not treated as missing, unlike a null
            // key in a record.
            map.insert(key, JsonCoding<T>::read(it.value(), child));
        }
        return map;
    }
    static Json write(const QMap<QString, T>& map)
    {
        // An empty map must become {} because read refuses null.
        Json object = Json::object();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            object[it.key().toStdString()] = JsonCoding<T>::write(it.value());
        return object;
    }
};

namespace StoredJson {

// Reads a whole document of type T from bytes.
template <typename T>
T decode(const QByteArray& bytes)
{
    // The parsed tree is destroyed on return, so T must own its data and not refer into the tree.
    const Json json = parse(bytes);
    const JsonPath root;
    return JsonCoding<T>::read(json, root);
}

template <typename T>
Json toJson(const T& value)
{
    return JsonCoding<T>::write(value);
}

// For a tree that is already parsed. Paths in failures start at this value, even if it was taken
// from a larger document.
template <typename T>
T fromJson(const Json& json)
{
    const JsonPath root;
    return JsonCoding<T>::read(json, root);
}

template <typename T>
QByteArray encode(const T& value, int indent = 2)
{
    return serialize(JsonCoding<T>::write(value), indent);
}

} // namespace StoredJson
