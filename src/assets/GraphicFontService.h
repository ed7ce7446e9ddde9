#pragma once

#include "assets/GraphicFontNotifier.h"

#include <QHash>
#include <QList>
#include <QRecursiveMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class FontRegistry;

// The state and operations behind GraphicFonts: the font files and names registered in this
// process, the two cached name lists and the once-flag of the first registration, all under one
// recursive lock. A registered file that is gone from its folder is forgotten, with its names, by
// the next listing or registration. Every member may be called from any thread.
class GraphicFontService {
public:
    // `libraryURL` gives the imported fonts' folder, `resourceFolder` the application's own fonts.
    GraphicFontService(FontRegistry& registry, std::function<QUrl()> libraryURL,
                       std::function<QString()> resourceFolder);

    QUrl libraryURL() const;
    QStringList fontNames(const QUrl& url) const;
    QList<QUrl> importedURLs() const;

    void registerURL(const QUrl& url);
    void registerBundled();
    QStringList names();
    QStringList importedNames();
    QUrl importLocal(const QUrl& source, const std::optional<QUrl>& directory);

    GraphicFontNotifier& notifier() { return m_notifier; }

private:
    // Drops the records of registered paths where nothing is any more; the caller holds the lock.
    void forgetGoneFiles();

    FontRegistry& m_registry;
    std::function<QUrl()> m_libraryURL;
    std::function<QString()> m_resourceFolder;
    GraphicFontNotifier m_notifier;

    QRecursiveMutex m_lock;
    bool m_didRegisterLibrary = false;
    QHash<QString, QStringList> m_registeredPaths; // every path seen, with the names of its faces
    QSet<QString> m_registeredNames;
    std::optional<QStringList> m_cachedNames;
    std::optional<QStringList> m_cachedImportedNames;
};
