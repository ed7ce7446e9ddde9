/*
 * Takes a plug-in's two codes from the first eight digest bytes of its UTF-8 URI.
 */
#include "Lv2ComponentCodes.h"

#include <QCryptographicHash>

namespace {

quint32 bigEndianWord(const QByteArray& bytes, int offset)
{
    quint32 word = 0;
    // The first byte ends up highest: bytes 01 02 03 04 give 0x01020304. The unsigned cast stops
    // bytes from 0x80 up from sign-extending over earlier ones.
    for (int i = 0; i < 4; ++i)
        word = (word << 8) | static_cast<quint8>(bytes.at(offset + i));
    return word;
}

} // namespace

Lv2ComponentCodes Lv2ComponentCodes::forUri(const QString& uri)
{
    const QByteArray digest = QCryptographicHash::hash(uri.toUtf8(), QCryptographicHash::Sha256);
    return {bigEndianWord(digest, 0), bigEndianWord(digest, 4)};
}
