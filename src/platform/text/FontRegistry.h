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

    // Makes the faces of a font file drawable for this process, once per path. The engine needs a
    // QGuiApplication; without one only the names are recorded. Where two registered files hold a
    // name, the first one registered answers for it.
    virtual void registerFile(const QString& path);

    // True when nothing is at the path any more. A file that is there but cannot be read or
    // reached for want of permission is not gone.
    static bool isGone(const QString& path);

    // The face of a name (aliases followed), or none. A registered file found gone is forgotten on
    // the way, so the name resolves as if it had never been registered.
    std::optional<Face> face(const QString& name) const;

    // The exact face as a font (family and style), or none; always none without a QGuiApplication.
    std::optional<QFont> font(const QString& name) const;

    // The file that holds the face of a name (aliases followed), or none.
    std::optional<QString> file(const QString& name) const;

private:
    std::optional<Face> exactFace(const QString& name) const;
    // Drops a registered file and its faces; the caller holds the lock.
    void forgetFile(const QString& path) const;

    mutable QMutex m_mutex; // guards the maps and every call into fontconfig
    // Lookups forget files that are gone, so the registrations change under const members too.
    mutable QHash<QString, QList<Face>> m_registered; // by name, in registration order
    mutable QHash<QString, int> m_files;              // registered file → application font id, or -1
    mutable QHash<QString, std::optional<Face>> m_installed; // answers of fontconfig, by name
};
