/*
 * Decides which entries of a file panel can be picked. accepts() is the one real test:
 * shouldEnable() widens it to directories, and validate() turns its refusal into an exception, so
 * a directory can be open for browsing and still be refused as the choice.
 */
#include "MediaImportPanelFilter.h"

#include <QFileInfo>

MediaImportPanelFilter::MediaImportPanelFilter(QList<MediaContentType> types, const QStringList& extensions)
    : m_types(std::move(types))
{
    for (const QString& extension : extensions)
        m_extensions.insert(extension.toLower());
}

bool MediaImportPanelFilter::accepts(const QString& path) const
{
    // suffix() is the text after the last dot, so "a.b.MOV" is looked up as "mov".
    if (m_extensions.contains(QFileInfo(path).suffix().toLower()))
        return true;
    const QString type = MediaContentTypes::typeOf(path);
    if (type.isEmpty())
        return false;
    for (MediaContentType accepted : m_types) {
        if (MediaContentTypes::conforms(type, accepted))
            return true;
    }
    return false;
}

bool MediaImportPanelFilter::shouldEnable(const QString& path) const
{
    return QFileInfo(path).isDir() || accepts(path);
}

void MediaImportPanelFilter::validate(const QString& path) const
{
    if (!accepts(path))
        throw MediaImportRefusal();
}
