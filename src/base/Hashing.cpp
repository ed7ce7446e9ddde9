/*
 * Hashes bytes directly and text through its UTF-8 form, so both overloads agree on the same
 * content.
 */
#include "Hashing.h"

#include <QCryptographicHash>

namespace Hashing {

QString sha256Hex(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

QString sha256Hex(const QString& text)
{
    return sha256Hex(text.toUtf8());
}

} // namespace Hashing
