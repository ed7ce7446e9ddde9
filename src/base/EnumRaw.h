#pragma once

// Enumerations with a stored raw text. An enumeration opts in by specialising EnumTable:
//
//   template <> struct EnumTable<VideoQuality> {
//       static constexpr std::array<EnumEntry<VideoQuality>, 2> entries{{
//           {VideoQuality::standard, "Standard"}, {VideoQuality::high, "High"}}};
//   };
//
// The table order is the order of allCases.

#include <QList>
#include <QString>
#include <array>
#include <cstddef>
#include <optional>
#include <type_traits>

template <typename E>
struct EnumEntry {
    E value;
    const char* raw; // UTF-8
};

template <typename E>
struct EnumTable; // specialised per enumeration

template <typename E>
concept RawEnum = std::is_enum_v<E> && requires { EnumTable<E>::entries; };

template <RawEnum E>
QString rawValue(E value)
{
    for (const auto& entry : EnumTable<E>::entries) {
        if (entry.value == value)
            return QString::fromUtf8(entry.raw);
    }
    return {};
}

// Exact, case-sensitive match of the raw text.
template <RawEnum E>
std::optional<E> fromRaw(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    for (const auto& entry : EnumTable<E>::entries) {
        if (utf8 == entry.raw)
            return entry.value;
    }
    return std::nullopt;
}

template <RawEnum E>
QList<E> allCases()
{
    QList<E> cases;
    cases.reserve(qsizetype(EnumTable<E>::entries.size()));
    for (const auto& entry : EnumTable<E>::entries)
        cases.append(entry.value);
    return cases;
}

// Position of a case in its table: the fixed order used for sorting.
template <RawEnum E>
int caseIndex(E value)
{
    int index = 0;
    for (const auto& entry : EnumTable<E>::entries) {
        if (entry.value == value)
            return index;
        ++index;
    }
    return -1;
}

// Lets enumerations be keys of QSet and QHash.
template <typename E>
    requires std::is_enum_v<E>
constexpr size_t qHash(E value, size_t seed = 0) noexcept
{
    return size_t(std::underlying_type_t<E>(value)) ^ (seed * 0x9e3779b97f4a7c15ULL + 0x7f4a7c15ULL);
}
