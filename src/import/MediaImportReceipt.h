#pragma once

#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <optional>

// What staging one file gave: the location to reference and the copy folder it made, if any.
struct MediaImportReceipt {
    // Tells two folders at one path apart. Inode numbers are reused at once, so the birth time
    // (0 where the file system keeps none) tells a folder re-created at the path from the copy.
    struct FolderIdentity {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 bornSeconds = 0;
        quint32 bornNanoseconds = 0;
        bool operator==(const FolderIdentity&) const = default;
    };

    QUrl url;
    std::optional<QUrl> ownedFolder;
    std::optional<FolderIdentity> folderIdentity; // read when the receipt is made

    MediaImportReceipt() = default;
    // Reads the owned folder's identity now.
    MediaImportReceipt(QUrl url, std::optional<QUrl> ownedFolder);

    bool operator==(const MediaImportReceipt&) const = default;

    // The owned folder's path, for the media reference's managed copy folder.
    std::optional<QString> managedFolderPath() const;

    // Takes the copy back. True when no copy of this receipt remains afterwards; false when the
    // folder was left alone (it could not be examined, or another folder now stands at its path).
    // The disk work runs on a worker thread.
    QCoro::Task<bool> discard() const;

    // The identity of whatever stands at a path now, without following a link; nothing when it
    // cannot be read.
    static std::optional<FolderIdentity> identityAt(const QString& path);
};
