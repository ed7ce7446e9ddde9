/*
 * Overloads that gtest finds by argument-dependent lookup when it prints a value in a failure
 * message, with strings and bytes in double quotes, URLs and UUIDs without.
 */
#pragma once

// Readable gtest output for Qt values; force-included into every test.

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <ostream>

inline void PrintTo(const QString& value, std::ostream* os)
{
    *os << '"' << value.toStdString() << '"';
}

inline void PrintTo(const QByteArray& value, std::ostream* os)
{
    *os << '"' << value.toStdString() << '"';
}

inline void PrintTo(const QUrl& value, std::ostream* os)
{
    *os << value.toString().toStdString();
}

// Upper case, so expected and actual ids compare easily.
inline void PrintTo(const QUuid& value, std::ostream* os)
{
    *os << value.toString(QUuid::WithoutBraces).toUpper().toStdString();
}
