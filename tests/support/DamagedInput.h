#pragma once

#include "base/StoredJson.h"
#include "base/UserFacingError.h"

#include <QByteArray>
#include <QList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <vector>

// Damaged copies of a good document for the tests of its reader: cut short, bits flipped, each
// value in turn replaced by one of another type or an extreme number, and deep nesting.
namespace DamagedInput {

// Prefixes at about `count` cut points spread over the text, and every one of the last bytes.
inline QList<QByteArray> truncations(const QByteArray& bytes, int count = 100)
{
    QList<QByteArray> out;
    const qsizetype step = std::max<qsizetype>(1, bytes.size() / count);
    for (qsizetype length = 0; length < bytes.size(); length += step)
        out.append(bytes.left(length));
    for (qsizetype length = std::max<qsizetype>(0, bytes.size() - 16); length < bytes.size(); ++length)
        out.append(bytes.left(length));
    return out;
}

// Copies with one bit flipped, at places taken from a fixed pseudo-random sequence.
inline QList<QByteArray> flippedBits(const QByteArray& bytes, int count = 300)
{
    QList<QByteArray> out;
    std::uint32_t state = 2463534242u;
    for (int i = 0; i < count && !bytes.isEmpty(); ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        QByteArray copy = bytes;
        const qsizetype at = qsizetype(state % std::uint32_t(bytes.size()));
        copy[at] = char(copy[at] ^ (1 << (state >> 29)));
        out.append(copy);
    }
    return out;
}

// `depth` arrays or single-key objects inside each other.
inline Json nested(int depth, bool arrays)
{
    Json value = arrays ? Json::array() : Json::object();
    for (int i = 0; i < depth; ++i) {
        Json outer = arrays ? Json::array() : Json::object();
        if (arrays)
            outer.push_back(std::move(value));
        else
            outer["a"] = std::move(value);
        value = std::move(outer);
    }
    return value;
}

// What each value of a document is replaced by in turn.
inline std::vector<Json> standIns()
{
    return {nullptr,
            false,
            true,
            "",
            "?",
            0,
            -1,
            0.5,
            -1.5,
            std::numeric_limits<std::int32_t>::max(),
            std::numeric_limits<std::int32_t>::min(),
            std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1,
            std::numeric_limits<std::int64_t>::max(),
            std::numeric_limits<std::int64_t>::min(),
            std::numeric_limits<std::uint64_t>::max(),
            1e308,
            -1e308,
            std::numeric_limits<double>::denorm_min(),
            Json::array(),
            Json::object(),
            nested(200, true),
            nested(200, false)};
}

// Every value's place; of a list only the first and the last element, which stand for the rest.
inline void collectPlaces(const Json& value, const Json::json_pointer& at, std::vector<Json::json_pointer>& places)
{
    places.push_back(at);
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it)
            collectPlaces(it.value(), at / it.key(), places);
    } else if (value.is_array() && !value.empty()) {
        collectPlaces(value.front(), at / 0, places);
        if (value.size() > 1)
            collectPlaces(value.back(), at / (value.size() - 1), places);
    }
}

// Every kind of damage to a good document.
inline QList<QByteArray> damagedCopies(const Json& document)
{
    const QByteArray text = StoredJson::serialize(document);
    QList<QByteArray> out = truncations(text);
    out += flippedBits(text);
    std::vector<Json::json_pointer> places;
    collectPlaces(document, Json::json_pointer(), places);
    const std::vector<Json> replacements = standIns();
    for (const Json::json_pointer& place : places) {
        for (const Json& replacement : replacements) {
            Json copy = document;
            copy[place] = replacement;
            out.append(StoredJson::serialize(copy, -1));
        }
    }
    constexpr int deep = 100000;
    out.append(QByteArray(deep, '[') + QByteArray(deep, ']'));
    out.append(QByteArray(deep, '['));
    out.append(QByteArray("{\"a\":").repeated(deep) + "1" + QByteArray(deep, '}'));
    out.append("1e999");
    out.append(QByteArray("\xff\xfe\x00", 3));
    return out;
}

struct Outcome {
    int accepted = 0;
    int refused = 0;
};

// Reads each copy: it is accepted or refused with one sentence; any other exception fails the test.
template <typename Read>
Outcome readEach(const QList<QByteArray>& copies, Read&& read)
{
    Outcome outcome;
    for (const QByteArray& bytes : copies) {
        const auto shown = [&] { return bytes.left(400).toStdString(); };
        try {
            read(bytes);
            ++outcome.accepted;
        } catch (const UserFacingError& error) {
            ++outcome.refused;
            const QString& sentence = error.message();
            EXPECT_TRUE(!sentence.isEmpty() && sentence.front().isUpper() && sentence.endsWith(QLatin1Char('.')))
                << sentence.toStdString() << "\n  for: " << shown();
        } catch (const std::exception& error) {
            ADD_FAILURE() << "not a user-facing failure: " << error.what() << "\n  for: " << shown();
        }
    }
    return outcome;
}

} // namespace DamagedInput
