/*
 * Supplies one random source per thread, and sequential identifiers with the counter in the last
 * eight bytes.
 */
#include "UuidSource.h"

UuidSource& UuidSource::system()
{
    static thread_local RandomUuidSource source;
    return source;
}

QUuid SequentialUuidSource::make()
{
    const quint64 n = m_next++;
    return QUuid(0, 0, 0, uchar(n >> 56), uchar(n >> 48), uchar(n >> 40), uchar(n >> 32), uchar(n >> 24),
                 uchar(n >> 16), uchar(n >> 8), uchar(n));
}
