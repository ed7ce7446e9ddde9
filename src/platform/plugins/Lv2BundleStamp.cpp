#include "Lv2BundleStamp.h"

#include "base/Hashing.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> entries(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

template <typename T>
void append(QByteArray& facts, const T& value)
{
    facts.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The name and, when it can be read, the identity, kind, size and modification and change times
// of one path (links followed). Returns true for a folder, with its identity in `info`.
bool describe(QByteArray& facts, const std::string& name, const std::string& path, struct stat& info)
{
    facts.append(name.c_str(), qsizetype(name.size() + 1));
    if (::stat(path.c_str(), &info) != 0) {
        append(facts, char(0));
        return false;
    }
    append(facts, char(1));
    append(facts, info.st_dev);
    append(facts, info.st_ino);
    append(facts, info.st_mode);
    append(facts, info.st_size);
    append(facts, info.st_mtim.tv_sec);
    append(facts, info.st_mtim.tv_nsec);
    append(facts, info.st_ctim.tv_sec);
    append(facts, info.st_ctim.tv_nsec);
    return S_ISDIR(info.st_mode);
}

// Below this many folders the walk stops; bundles nest a level or two.
constexpr size_t deepest = 16;

struct Folder {
    dev_t device;
    ino_t inode;
};

// Every entry below a folder, depth first in name order. `above` holds the folders on the way
// down, so that a link back up is described but not walked again.
void describeBelow(QByteArray& facts, const std::string& folder, std::vector<Folder>& above)
{
    for (const std::string& name : entries(folder)) {
        const std::string path = folder + '/' + name;
        struct stat info {};
        if (!describe(facts, name, path, info) || above.size() >= deepest)
            continue;
        const bool walked = std::any_of(above.begin(), above.end(), [&](const Folder& seen) {
            return seen.device == info.st_dev && seen.inode == info.st_ino;
        });
        if (walked)
            continue;
        above.push_back({info.st_dev, info.st_ino});
        describeBelow(facts, path, above);
        above.pop_back();
        append(facts, char(2)); // the folder's end
    }
}

QString expandedHome(const QString& folder)
{
    if (folder == QLatin1String("~") || folder.startsWith(QLatin1String("~/")))
        return QDir::homePath() + folder.mid(1);
    return folder;
}

} // namespace

namespace {

void describeFolder(QByteArray& facts, const QString& path)
{
    const std::string folder = QFile::encodeName(expandedHome(path)).toStdString();
    struct stat info {};
    if (describe(facts, folder, folder, info)) {
        std::vector<Folder> above{{info.st_dev, info.st_ino}};
        describeBelow(facts, folder, above);
    }
    append(facts, char(3)); // the search folder's end
}

} // namespace

Lv2BundleStamp Lv2BundleStamp::read(const QString& searchPath)
{
    Lv2BundleStamp stamp;
    for (const QString& part : searchPath.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        describeFolder(stamp.m_facts, part);
    return stamp;
}

Lv2BundleStamp Lv2BundleStamp::readFolder(const QString& folder)
{
    Lv2BundleStamp stamp;
    describeFolder(stamp.m_facts, folder);
    return stamp;
}

QString Lv2BundleStamp::digest() const
{
    return Hashing::sha256Hex(m_facts);
}
