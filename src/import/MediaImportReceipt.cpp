/*
 * Remembers which folder an import made and deletes it only while the same folder still stands at
 * its path. The constructor records the folder's identity; discard() hands copies of path and
 * identity to a worker thread, which compares again and then removes the tree. The receipt
 * therefore need not outlive the task.
 */
#include "MediaImportReceipt.h"

#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <cerrno>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <system_error>

namespace {

// The folder's fate, decided on a worker thread.
bool removeIfSame(const QString& path, std::optional<MediaImportReceipt::FolderIdentity> identity)
{
    const std::optional<MediaImportReceipt::FolderIdentity> now = MediaImportReceipt::identityAt(path);
    // Reads the errno left by statx() in identityAt(). Other errors, such as denied access, leave
    // the folder's fate unknown and give false.
    if (!now)
        return errno == ENOENT || errno == ENOTDIR; // already gone
    // Without a recorded identity nothing shows that this is the copy, so it is not deleted.
    if (!identity || *now != *identity)
        return false;
    std::error_code error;
    std::filesystem::remove_all(std::filesystem::path(QFile::encodeName(path).toStdString()), error);
    return !error;
}

QCoro::Task<bool> discardFolder(QString path, std::optional<MediaImportReceipt::FolderIdentity> identity)
{
    QFuture<bool> removal = QtConcurrent::run([path, identity] { return removeIfSame(path, identity); });
    co_return co_await removal;
}

} // namespace

MediaImportReceipt::MediaImportReceipt(QUrl url, std::optional<QUrl> ownedFolder)
    : url(std::move(url)), ownedFolder(std::move(ownedFolder))
{
    // The plain name would be the parameter, which has already been moved from.
    if (this->ownedFolder)
        folderIdentity = identityAt(this->ownedFolder->toLocalFile());
}

std::optional<QString> MediaImportReceipt::managedFolderPath() const
{
    if (!ownedFolder)
        return std::nullopt;
    return ownedFolder->toLocalFile();
}

QCoro::Task<bool> MediaImportReceipt::discard() const
{
    if (!ownedFolder) {
        return []() -> QCoro::Task<bool> { co_return true; }();
    }
    return discardFolder(ownedFolder->toLocalFile(), folderIdentity);
}

std::optional<MediaImportReceipt::FolderIdentity> MediaImportReceipt::identityAt(const QString& path)
{
    struct statx info {};
    // A link put in the folder's place is examined itself, so its identity differs from the
    // recorded one.
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_BTIME, &info) != 0)
        return std::nullopt;
    FolderIdentity identity{makedev(info.stx_dev_major, info.stx_dev_minor), info.stx_ino};
    // Without this bit the birth time stays 0 and the comparison rests on device and inode alone.
    if (info.stx_mask & STATX_BTIME) {
        identity.bornSeconds = info.stx_btime.tv_sec;
        identity.bornNanoseconds = info.stx_btime.tv_nsec;
    }
    return identity;
}
