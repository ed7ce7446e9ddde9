#include "MediaImportStorage.h"

#include "base/StoredJson.h"

#include <QByteArray>
#include <QFile>
#include <QSet>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

namespace {

// A directory descriptor, closed when it goes.
class DirectoryHandle {
public:
    explicit DirectoryHandle(const QString& path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
    }
    ~DirectoryHandle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    DirectoryHandle(const DirectoryHandle&) = delete;
    DirectoryHandle& operator=(const DirectoryHandle&) = delete;

    int fd() const { return m_fd; }

private:
    int m_fd;
};

// The whole content of a regular file in the folder; nothing for a symbolic link or a failed read.
std::optional<QByteArray> readEntry(int directory, const QString& name)
{
    const int fd = ::openat(directory, QFile::encodeName(name).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> bytes;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        bytes.emplace();
        char block[65536];
        while (true) {
            const ssize_t count = ::read(fd, block, sizeof block);
            if (count > 0) {
                bytes->append(block, count);
            } else if (count == 0) {
                break;
            } else if (errno != EINTR) {
                bytes.reset();
                break;
            }
        }
    }
    ::close(fd);
    return bytes;
}

// The names of every entry of the folder but "." and "..", or nothing when it cannot be listed.
std::optional<QStringList> entryNames(int directory)
{
    // fdopendir takes over the descriptor it is given; list through a duplicate.
    const int listing = ::dup(directory);
    if (listing < 0)
        return std::nullopt;
    DIR* stream = ::fdopendir(listing);
    if (!stream) {
        ::close(listing);
        return std::nullopt;
    }
    QStringList names;
    errno = 0;
    while (const dirent* entry = ::readdir(stream)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(QFile::decodeName(name));
        errno = 0;
    }
    const bool failed = errno != 0;
    ::closedir(stream);
    if (failed)
        return std::nullopt;
    return names;
}

} // namespace

namespace MediaImportStorage {

bool isManagedCopy(const QUrl& folder)
{
    if (!folder.isLocalFile() || folder.toLocalFile().isEmpty())
        return false;
    const DirectoryHandle directory(folder.toLocalFile());
    if (directory.fd() < 0)
        return false;

    const auto markerBytes = readEntry(directory.fd(), markerFileName);
    if (!markerBytes)
        return false;
    CopyMarker marker;
    try {
        marker = StoredJson::decode<CopyMarker>(*markerBytes);
    } catch (const std::exception&) {
        return false;
    }
    if (marker.isEmpty())
        return false;

    const auto names = entryNames(directory.fd());
    if (!names)
        return false;
    QSet<QString> listed;
    for (const QString& name : *names) {
        if (name != markerFileName)
            listed.insert(name);
    }
    const QList<QString> recorded = marker.keys();
    if (listed != QSet<QString>(recorded.cbegin(), recorded.cend()))
        return false;

    for (auto entry = marker.cbegin(); entry != marker.cend(); ++entry) {
        struct stat status {};
        if (::fstatat(directory.fd(), QFile::encodeName(entry.key()).constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            return false;
        if (!S_ISREG(status.st_mode) || qint64(status.st_size) != entry.value())
            return false;
    }
    return true;
}

} // namespace MediaImportStorage
