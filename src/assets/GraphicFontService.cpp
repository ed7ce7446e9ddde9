/*
 * Registers font files with the process and answers which PostScript names they add. Each path
 * seen is recorded with its names, the set of registered names is derived from those records, and
 * the sorted lists are cached until a change resets them. Listings and registrations first drop
 * files that are gone, so the caches are checked only after that cleanup. An import validates the
 * source, copies it under a content hash, registers the copy and then announces it. The lock is
 * recursive because registerBundled() holds it while calling registerURL().
 */
#include "GraphicFontService.h"

#include "assets/GraphicFonts.h"
#include "graphics/GraphicError.h"
#include "platform/text/FontRegistry.h"

#include "base/AtomicFile.h"
#include "base/Hashing.h"

#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// The only extensions that are ever registered, listed or imported.
QString fontExtension(const QString& path)
{
    // suffix() takes the text after the last dot, so "Foo.Bold.TTF" gives "ttf" and is accepted.
    const QString extension = QFileInfo(path).suffix().toLower();
    return extension == QLatin1String("ttf") || extension == QLatin1String("otf") ? extension : QString();
}

} // namespace

GraphicFontService::GraphicFontService(FontRegistry& registry, std::function<QUrl()> libraryURL,
                                       std::function<QString()> resourceFolder)
    : m_registry(registry), m_libraryURL(std::move(libraryURL)), m_resourceFolder(std::move(resourceFolder))
{
}

QUrl GraphicFontService::libraryURL() const
{
    return m_libraryURL();
}

QStringList GraphicFontService::fontNames(const QUrl& url) const
{
    return url.isLocalFile() ? m_registry.postScriptNames(url.toLocalFile()) : QStringList();
}

QList<QUrl> GraphicFontService::importedURLs() const
{
    QList<QUrl> urls;
    const QDir folder(libraryURL().toLocalFile());
    // Hidden and system entries are listed too, and a folder named like a font can appear here.
    // registerURL() sorts out what is not a regular file.
    const QFileInfoList entries = folder.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& entry : entries)
        if (!fontExtension(entry.fileName()).isEmpty())
            urls.append(QUrl::fromLocalFile(entry.filePath()));
    return urls;
}

void GraphicFontService::registerURL(const QUrl& url)
{
    if (!url.isLocalFile())
        return;
    const QString path = url.toLocalFile();
    const QMutexLocker locker(&m_lock);
    // Stale records go first, so a file that was noticed as gone and has come back at the same
    // path is registered again instead of being taken for known.
    forgetGoneFiles();
    // The key is absolute and cleaned but keeps symbolic links, so a link and its target count as
    // two paths.
    const QString key = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (m_registeredPaths.contains(key))
        return;
    m_registeredPaths.insert(key, {});
    // Anything but a regular font file (a folder or a pipe named like one) is recorded and skipped.
    if (fontExtension(path).isEmpty() || !QFileInfo(path).isFile())
        return;
    m_registry.registerFile(path);
    const QStringList names = m_registry.postScriptNames(path);
    m_registeredPaths.insert(key, names);
    for (const QString& name : names)
        m_registeredNames.insert(name);
    m_cachedNames.reset();
}

void GraphicFontService::forgetGoneFiles()
{
    bool forgot = false;
    for (auto it = m_registeredPaths.begin(); it != m_registeredPaths.end();) {
        if (FontRegistry::isGone(it.key())) {
            // Only a dropped path that had names changes the lists. Forgetting a path recorded
            // with an empty list leaves the caches valid.
            forgot = forgot || !it->isEmpty();
            it = m_registeredPaths.erase(it);
        } else {
            ++it;
        }
    }
    if (!forgot)
        return;
    // The set is rebuilt rather than reduced because two files can carry the same name. If files A
    // and B both provide X and A is gone, X must stay for B.
    m_registeredNames.clear();
    for (const QStringList& names : std::as_const(m_registeredPaths))
        for (const QString& name : names)
            m_registeredNames.insert(name);
    m_cachedNames.reset();
    m_cachedImportedNames.reset();
}

void GraphicFontService::registerBundled()
{
    const QMutexLocker locker(&m_lock);
    if (m_didRegisterLibrary)
        return;
    // Set before the work but under the lock, so a second thread waits for the whole registration
    // and then returns at the check above.
    m_didRegisterLibrary = true;
    for (const QUrl& url : importedURLs())
        registerURL(url);
    const QString resources = m_resourceFolder();
    if (resources.isEmpty())
        return;
    QDirIterator entries(resources, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        if (!fontExtension(path).isEmpty())
            registerURL(QUrl::fromLocalFile(path));
    }
}

QStringList GraphicFontService::names()
{
    const QMutexLocker locker(&m_lock);
    forgetGoneFiles();
    if (m_cachedNames)
        return *m_cachedNames;
    // Starting from a set removes the overlap between the names registered here and those the
    // registry reports.
    QSet<QString> all = m_registeredNames;
    for (const QString& name : m_registry.availableNames())
        all.insert(name);
    QStringList sorted(all.cbegin(), all.cend());
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(sorted.begin(), sorted.end(), collator);
    m_cachedNames = sorted;
    return sorted;
}

QStringList GraphicFontService::importedNames()
{
    const QMutexLocker locker(&m_lock);
    forgetGoneFiles();
    if (m_cachedImportedNames)
        return *m_cachedImportedNames;
    QSet<QString> all;
    // The names come from the files in the library folder, not from the registration records, so a
    // font imported into another directory is missing here though names() can list it.
    for (const QUrl& url : importedURLs())
        for (const QString& name : fontNames(url))
            all.insert(name);
    QStringList sorted(all.cbegin(), all.cend());
    // Plain string comparison puts capitals first: "Zed" comes before "alpha", unlike in names().
    std::sort(sorted.begin(), sorted.end());
    m_cachedImportedNames = sorted;
    return sorted;
}

QUrl GraphicFontService::importLocal(const QUrl& source, const std::optional<QUrl>& directory)
{
    const QString path = source.isLocalFile() ? source.toLocalFile() : QString();
    const QString extension = fontExtension(path);
    if (path.isEmpty() || extension.isEmpty())
        throw GraphicError(QStringLiteral("Choose an OpenType (.otf) or TrueType (.ttf) font."));

    constexpr qint64 largest = GraphicFonts::largestFontFile;
    const QFileInfo info(path);
    if (!info.exists())
        throw GraphicError(QStringLiteral("The font file could not be found."));
    if (!info.isFile() || info.size() < 1 || info.size() > largest)
        throw GraphicError(QStringLiteral("Choose a font smaller than 32 MB."));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw GraphicError(QStringLiteral("The font file could not be opened."));
    // Asking for one byte over the limit, 33554433 in all, reveals a file that grew after the size
    // check without reading the rest of it.
    const QByteArray bytes = file.read(largest + 1);
    if (file.error() != QFileDevice::NoError)
        throw GraphicError(QStringLiteral("The font file could not be read."));
    file.close();
    if (bytes.isEmpty() || bytes.size() > largest || fontNames(source).isEmpty())
        throw GraphicError(QStringLiteral("This file does not contain a supported font."));

    const QString folder = directory ? directory->toLocalFile() : libraryURL().toLocalFile();
    if (!QDir().mkpath(folder))
        throw GraphicError(QStringLiteral("The font folder could not be created."));
    // The name comes from the content, so importing the same bytes again with the same extension
    // reaches the same target, and the existing copy is kept.
    const QString target = QDir(folder).filePath(Hashing::sha256Hex(bytes) + QLatin1Char('.') + extension);
    if (!QFileInfo::exists(target))
        AtomicFile::write(target, bytes);
    const QUrl copy = QUrl::fromLocalFile(target);
    // The target is parsed as well as the source, which also covers a copy that was already there
    // and not rewritten.
    if (fontNames(copy).isEmpty())
        throw GraphicError(QStringLiteral("The copied font could not be read."));

    registerURL(copy);
    {
        // registerURL() returns early for a known path and does not touch the imported list, so
        // both caches are reset here.
        const QMutexLocker locker(&m_lock);
        m_cachedNames.reset();
        m_cachedImportedNames.reset();
    }
    // Emitted after the block above gives up the lock, so a slot called directly does not run
    // under the lock taken there.
    emit m_notifier.imported();
    return copy;
}
