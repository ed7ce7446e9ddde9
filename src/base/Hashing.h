#pragma once

#include <QByteArray>
#include <QString>

namespace Hashing {
// Lowercase hexadecimal SHA-256 digest.
QString sha256Hex(const QByteArray& data);
QString sha256Hex(const QString& text); // of the UTF-8 bytes
}
