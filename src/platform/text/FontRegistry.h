#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// Fonts by PostScript name: the faces inside font files, the faces installed on the system and the
// files this process registered. Every member may be called from any thread.
class FontRegistry {
public:
    // One face as the font database knows it, and the file that holds it.
    struct Face {
        QString family;
        QString style;
        QString file;

        bool operator==(const Face&) const = default;
    };

    virtual ~FontRegistry() = default;

    // The registry the renderers draw from.
    static FontRegistry& shared();

    // Names that stand for another face: (name, name of the face drawn in its place). A real face
    // of the alias's own name wins over it.
    static const QList<std::pair<QString, QString>>& aliases();

    // The PostScript name of each face of a regular file, in file order, duplicates kept; empty for
    // anything that is not a font file.
    virtual QStringList postScriptNames(const QString& path) const;

    // The PostScript names installed on the system or registered here, plus every alias whose face
    // is among them; unsorted, without duplicates.
    virtual QStringList availableNames() const;

    // Makes the faces of a font file drawable for this process. The engine needs a QGuiApplication;
    // without one only the names are recorded.
    virtual void registerFile(const QString& path);

    // The face of a name (aliases followed), or none.
    std::optional<Face> face(const QString& name) const;

    // The exact face as a font (family and style), or none; always none without a QGuiApplication.
    std::optional<QFont> font(const QString& name) const;

    // The file that holds the face of a name (aliases followed), or none.
    std::optional<QString> file(const QString& name) const;

private:
    std::optional<Face> exactFace(const QString& name) const;

    mutable QMutex m_mutex; // guards the maps and every call into fontconfig
    QHash<QString, Face> m_registered;
    mutable QHash<QString, std::optional<Face>> m_installed; // answers of fontconfig, by name
};
