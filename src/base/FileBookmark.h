#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A small versioned record that finds a file again: its absolute path and the file's device and
// inode numbers. Resolving gives the stored path while it names the same file, else a file with
// the same identity in the same folder (a rename in place), else nothing.
struct FileBookmark {
    QString path;
    quint64 device = 0;
    quint64 inode = 0;

    bool operator==(const FileBookmark&) const = default;

    // Bookmark of an existing file or folder; nothing when it cannot be examined.
    static std::optional<FileBookmark> create(const QString& path);
    // Bytes that do not decode give nothing.
    static std::optional<FileBookmark> decode(const QByteArray& data);
    QByteArray encode() const;

    // The path of the file now, or nothing.
    std::optional<QString> resolve() const;

    // create() then encode(); empty bytes when the file cannot be examined.
    static QByteArray data(const QString& path);
    // decode() then resolve().
    static std::optional<QString> resolveData(const QByteArray& data);
};
