/*
 * Keeps the clipboard as a map from type to bytes; a type stored with empty bytes still counts as
 * held.
 */
#include "Pasteboard.h"

std::optional<QByteArray> MemoryPasteboard::data(const QString& type) const
{
    const auto found = m_items.constFind(type);
    if (found == m_items.cend())
        return std::nullopt;
    return *found;
}

void MemoryPasteboard::replaceContents(const QString& type, const QByteArray& data)
{
    m_items.clear();
    m_items.insert(type, data);
}
