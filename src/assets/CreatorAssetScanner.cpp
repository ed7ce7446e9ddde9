/*
 * Walks the chosen files and folders and turns each usable file into a new asset, counting the
 * reasons for most of what it skips. scan() makes a Scan, whose run() hands each URL to
 * scanSelected(); files go to classify(), folders to walk(), which recurses and classifies the
 * files it meets. The counters, known identities and visit budget are shared, so the asset and
 * visit limits hold for the whole scan and not for each folder. A stop request ends the scan with
 * an exception, and the partial result is lost.
 */
#include "CreatorAssetScanner.h"

#include "assets/CreatorAssetCatalog.h"

#include "base/Cancellation.h"
#include "base/PathText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <optional>

#include <dirent.h>
#include <sys/stat.h>

namespace CreatorAssetScanner {

namespace {

// The one source of the template extensions: isTemplatePreview goes through this list, and
// templateExtensions() builds its lookup set from it, so the two cannot differ.
const QStringList& templateExtensionList()
{
    static const QStringList list{QStringLiteral("moti"), QStringLiteral("moef"), QStringLiteral("motr"),
                                  QStringLiteral("motn"), QStringLiteral("mogrt")};
    return list;
}

// Folders that the desktop shows as single files.
bool isPackage(const QString& path)
{
    static const QSet<QString> extensions{
        QStringLiteral("app"),     QStringLiteral("bundle"), QStringLiteral("framework"), QStringLiteral("plugin"),
        QStringLiteral("kext"),    QStringLiteral("pkg"),    QStringLiteral("mpkg"),      QStringLiteral("rtfd"),
        QStringLiteral("fcpbundle"), QStringLiteral("photoslibrary")};
    return extensions.contains(PathText::extension(path).toLower());
}

bool isHidden(const char* name)
{
    // Also leaves out "." and "..", which readdir reports too; with them the walk would enter the
    // folder itself and its parent.
    return name[0] == '.';
}

QString childPath(const QString& folder, const QByteArray& name)
{
    const QString child = QFile::decodeName(name);
    // A folder that already ends in a slash gets no second one: "/" and "a" give "/a".
    return folder.endsWith(QLatin1Char('/')) ? folder + child : folder + QLatin1Char('/') + child;
}

// A folder's visible entries in code-point order of their names; nothing when it cannot be read.
std::optional<QList<QByteArray>> visibleNames(const QString& folder)
{
    DIR* directory = ::opendir(QFile::encodeName(folder).constData());
    if (!directory)
        return std::nullopt;
    QList<QByteArray> names;
    // readdir returns null both at the end and on an error. Only errno tells the two apart, so it
    // has to be zero before the loop.
    errno = 0;
    while (const dirent* entry = ::readdir(directory)) {
        if (!isHidden(entry->d_name))
            names.append(QByteArray(entry->d_name));
    }
    // Read before closedir, which may change errno itself.
    const bool failed = errno != 0;
    ::closedir(directory);
    if (failed)
        return std::nullopt;
    // A fixed order lets a scan that a limit cuts short find the same assets again in an unchanged
    // folder.
    std::sort(names.begin(), names.end()); // byte order of UTF-8 is code-point order
    return names;
}

// One scan's state: counters, known identities and the template folder answers.
class Scan {
public:
    Scan(const QList<CreatorLibraryAsset>& existing, const Limits& limits, std::stop_token stop)
        : m_limits(limits), m_stop(std::move(stop))
    {
        for (const CreatorLibraryAsset& asset : existing)
            m_known.insert(asset.identity());
        // Existing entries count towards the catalog's maximum. With 10 places left and a limit of
        // 50 assets the capacity is 10; a library already above the maximum gives a negative room,
        // taken as 0.
        const qsizetype room = CreatorAssetCatalog::maximumAssets - existing.size();
        m_capacity = room < 0 ? 0 : std::min<qsizetype>(room, std::max(limits.assets, 0));
        m_budget = std::max(limits.visited, 1);
    }

    CreatorAssetScanResult run(const QList<QUrl>& urls)
    {
        for (const QUrl& url : urls) {
            Cancellation::check(m_stop);
            if (atLimit())
                break;
            scanSelected(url);
        }
        return m_result;
    }

private:
    // Sets reachedLimit once the capacity or the visit budget is used up.
    bool atLimit()
    {
        // Callers ask before they take the next item, so a scan that uses up its last place on its
        // last item does not report a limit.
        if (m_result.assets.size() < m_capacity && m_visits < m_budget)
            return false;
        m_result.reachedLimit = true;
        return true;
    }

    void scanSelected(const QUrl& url)
    {
        if (!url.isLocalFile()) {
            ++m_result.unsupported;
            return;
        }
        // An absolute path without "..", doubled slashes or a trailing slash gives the name tests
        // and the folder cache below one spelling to work with.
        const QString path = QDir::cleanPath(QFileInfo(url.toLocalFile()).absoluteFilePath());
        const QByteArray native = QFile::encodeName(path);
        struct stat link {};
        if (::lstat(native.constData(), &link) != 0) {
            ++m_result.unreadable;
            return;
        }
        ++m_visits;
        const bool isLink = S_ISLNK(link.st_mode);
        struct stat target {};
        // lstat describes a link itself, so a second call follows it to learn whether it leads to
        // a folder. A broken link fails that call and goes on to classify() like a file.
        const bool isDirectory = isLink ? ::stat(native.constData(), &target) == 0 && S_ISDIR(target.st_mode)
                                        : S_ISDIR(link.st_mode);
        // The order decides which counter grows: a template folder counts as a template even when
        // it is also a package or a link. Any other package or link to a folder counts as
        // unreadable, and only a plain folder is walked.
        if (!isDirectory)
            classify(path);
        else if (isTemplateFolder(path) || isTemplateMediaFolder(path))
            ++m_result.templateItems;
        else if (isPackage(path) || isLink)
            ++m_result.unreadable;
        else
            walk(path, 0);
    }

    // Pre-order walk of a folder whose own depth is `depth`; false when a limit ended it.
    bool walk(const QString& folder, int depth)
    {
        // The names are read completely and the folder is closed before the recursion, so deep
        // trees do not hold one open directory per level.
        const auto names = visibleNames(folder);
        if (!names) {
            // An unreadable folder is counted but still returns true, since false would end the
            // walk of the folders above it as well.
            ++m_result.unreadable;
            return true;
        }
        const int itemDepth = depth + 1;
        for (const QByteArray& name : *names) {
            Cancellation::check(m_stop);
            if (atLimit())
                return false;
            // Each visible entry costs a visit, even one that is skipped below, so the budget
            // bounds the work and not just the result.
            ++m_visits;
            const QString path = childPath(folder, name);
            struct stat info {};
            if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
                ++m_result.unreadable;
                continue;
            }
            // Links inside a folder are not followed, so a link to a parent folder cannot make the
            // walk endless. They add to no counter.
            if (S_ISLNK(info.st_mode))
                continue;
            if (S_ISDIR(info.st_mode)) {
                if (isPackage(path))
                    continue;
                if (isTemplateFolder(path)) {
                    ++m_result.templateItems;
                    continue;
                }
                // Entries of the chosen folder have depth 1. With a limit of 2, its subfolders are
                // read but their own subfolders are not. Only the folder that is too deep is left
                // out; its siblings are still scanned.
                if (itemDepth >= std::max(m_limits.depth, 1)) {
                    m_result.reachedLimit = true;
                    continue;
                }
                // Passes false up through each level, which ends the whole walk of the chosen
                // folder.
                if (!walk(path, itemDepth))
                    return false;
            } else if (S_ISREG(info.st_mode)) {
                classify(path);
            }
        }
        return true;
    }

    void classify(const QString& path)
    {
        Cancellation::check(m_stop);
        // The tests below and the duplicate lookup use the resolved path, so its extension counts
        // and not that of the path found.
        const QString resolved = CreatorLibraryAsset::resolvedPath(path);
        const QUrl url = QUrl::fromLocalFile(resolved);
        // Tested before the kind, because a template extension has no kind and would be counted as
        // unsupported.
        if (templateExtensions().contains(PathText::extension(resolved).toLower())) {
            ++m_result.templateItems;
            return;
        }
        const auto kind = creatorAssetKind(url);
        if (!kind) {
            ++m_result.unsupported;
            return;
        }
        if (isTemplatePreview(resolved)) {
            ++m_result.templateItems;
            return;
        }
        if (!CreatorLibraryAsset::isReadableFile(url)) {
            ++m_result.unreadable;
            return;
        }
        // Comes after the test for readability, so a known file that cannot be read now counts as
        // unreadable and not as a duplicate.
        if (m_known.contains(resolved)) {
            ++m_result.duplicates;
            return;
        }
        try {
            const CreatorLibraryAsset asset = CreatorLibraryAsset::make(url, *kind);
            m_result.assets.append(asset);
            // Recorded at once, so that the same file met again in this scan, for example chosen
            // both directly and through its folder, counts as a duplicate.
            m_known.insert(asset.originalPath);
        } catch (const UserFacingError&) {
            ++m_result.unreadable;
        }
    }

    bool isTemplateFolder(const QString& folder)
    {
        // classify() asks about the same parent for each image or movie in a folder. Keeping the
        // answer, also a negative one, avoids listing that folder again for each file.
        const auto cached = m_templateFolders.constFind(folder);
        if (cached != m_templateFolders.cend())
            return *cached;
        const bool answer = containsTemplate(QUrl::fromLocalFile(folder));
        m_templateFolders.insert(folder, answer);
        return answer;
    }

    // The "Media" folder beside a template's files.
    bool isTemplateMediaFolder(const QString& folder)
    {
        return PathText::lastComponent(folder).toLower() == u"media"
            && isTemplateFolder(QFileInfo(folder).path());
    }

    // A movie or image that comes with a template: Glow.mov beside Glow.motn, or anything in a
    // template folder or its "Media" folder.
    bool isTemplatePreview(const QString& file)
    {
        // Cuts off the extension and its dot: "Glow.mov" has 8 characters, and 8 - 3 - 1 leaves
        // the 4 of "Glow".
        const QString base = file.left(file.size() - PathText::extension(file).size() - 1);
        for (const QString& extension : templateExtensionList()) {
            if (QFileInfo::exists(base + QLatin1Char('.') + extension))
                return true;
        }
        const QString folder = QFileInfo(file).path();
        return isTemplateFolder(folder) || isTemplateMediaFolder(folder);
    }

    Limits m_limits;
    std::stop_token m_stop;
    // How many assets this scan may still add to the library, fixed at the start.
    qsizetype m_capacity = 0;
    int m_budget = 1;
    int m_visits = 0;
    // Identities of the library's assets and of those found so far.
    QSet<QString> m_known;
    QHash<QString, bool> m_templateFolders;
    CreatorAssetScanResult m_result;
};

} // namespace

const QSet<QString>& templateExtensions()
{
    static const QSet<QString> set(templateExtensionList().begin(), templateExtensionList().end());
    return set;
}

CreatorAssetScanResult scan(const QList<QUrl>& urls, const QList<CreatorLibraryAsset>& existing, Limits limits,
                            std::stop_token stop)
{
    Scan scan(existing, limits, std::move(stop));
    return scan.run(urls);
}

bool containsTemplate(const QUrl& folder)
{
    if (!folder.isLocalFile())
        return false;
    DIR* directory = ::opendir(QFile::encodeName(folder.toLocalFile()).constData());
    // A folder that cannot be opened answers false; a walk that then enters it counts it as
    // unreadable.
    if (!directory)
        return false;
    constexpr int childLimit = 256;
    int examined = 0;
    bool found = false;
    while (const dirent* entry = ::readdir(directory)) {
        if (isHidden(entry->d_name))
            continue;
        // Only the name is tested, so a folder named "Glow.moti" counts as a template too.
        if (templateExtensions().contains(PathText::extension(QFile::decodeName(entry->d_name)).toLower())) {
            found = true;
            break;
        }
        // Gives up after 256 visible entries without a match, which bounds the time spent on a
        // large folder.
        if (++examined >= childLimit)
            break;
    }
    ::closedir(directory);
    return found;
}

} // namespace CreatorAssetScanner
