#include "Lv2BundleStamp.h"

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

// The name and, when it can be read, the identity, kind, size and modification time of one path.
// Returns true for a folder.
bool describe(QByteArray& facts, const std::string& name, const std::string& path)
{
    facts.append(name.c_str(), qsizetype(name.size() + 1));
    struct stat info {};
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

QString expandedHome(const QString& folder)
{
    if (folder == QLatin1String("~") || folder.startsWith(QLatin1String("~/")))
        return QDir::homePath() + folder.mid(1);
    return folder;
}

} // namespace

Lv2BundleStamp Lv2BundleStamp::read(const QString& searchPath)
{
    Lv2BundleStamp stamp;
    QByteArray& facts = stamp.m_facts;
    for (const QString& part : searchPath.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const std::string folder = QFile::encodeName(expandedHome(part)).toStdString();
        if (!describe(facts, folder, folder))
            continue;
        for (const std::string& bundle : entries(folder)) {
            const std::string bundlePath = folder + '/' + bundle;
            if (!describe(facts, bundle, bundlePath))
                continue;
            for (const std::string& file : entries(bundlePath))
                describe(facts, file, bundlePath + '/' + file);
            append(facts, char(2)); // the bundle's end
        }
        append(facts, char(3)); // the folder's end
    }
    return stamp;
}
