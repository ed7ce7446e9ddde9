#pragma once

#include "import/MediaImportError.h"
#include "import/MediaContentType.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// A refused choice in the import file panel.
class MediaImportRefusal : public MediaImportError {
public:
    MediaImportRefusal() : MediaImportError(QStringLiteral("Choose a supported media file.")) {}

    static inline const QString domain = QStringLiteral("VellumtideImport");
    static constexpr int code = 1;
};

// Which entries of the import file panel are enabled and which choices it takes, when the caller
// admits extensions that the content types do not cover.
class MediaImportPanelFilter {
public:
    MediaImportPanelFilter(QList<MediaContentType> types, const QStringList& extensions);

    const QList<MediaContentType>& types() const { return m_types; }
    const QSet<QString>& extensions() const { return m_extensions; }

    // By lower-cased extension first, then by the file's content type (from its extension when
    // the content tells none); an empty type list accepts by extension alone.
    bool accepts(const QString& path) const;
    // Folders stay enabled so that they can be opened; files when accepted.
    bool shouldEnable(const QString& path) const;
    // Throws MediaImportRefusal when the choice is not accepted.
    void validate(const QString& path) const;

private:
    QList<MediaContentType> m_types;
    QSet<QString> m_extensions;
};
