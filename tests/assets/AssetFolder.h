#pragma once

#include "assets/CreatorLibraryAsset.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QUrl>
#include <QUuid>

#include <gtest/gtest.h>

#include <ostream>

// A temporary folder for the overlay tests, with helpers that make real files in it.
class AssetFolder {
public:
    QString path(const QString& relative = {}) const
    {
        return relative.isEmpty() ? m_dir.path() : m_dir.filePath(relative);
    }
    QUrl url(const QString& relative) const { return QUrl::fromLocalFile(path(relative)); }

    // Writes a file (folders included); the overlay tests never decode the bytes.
    QString file(const QString& relative, const QByteArray& bytes = "overlay") const
    {
        const QString target = path(relative);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile out(target);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly)) << relative.toStdString();
        out.write(bytes);
        return target;
    }

    QString folder(const QString& relative) const
    {
        const QString target = path(relative);
        QDir().mkpath(target);
        return target;
    }

    // A symbolic link at `relative` to `target` (absolute).
    QString link(const QString& relative, const QString& target) const
    {
        const QString at = path(relative);
        QDir().mkpath(QFileInfo(at).absolutePath());
        EXPECT_TRUE(QFile::link(target, at)) << relative.toStdString();
        return at;
    }

    QByteArray read(const QString& relative) const
    {
        QFile in(path(relative));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
};

inline void PrintTo(const CreatorLibraryAsset& asset, std::ostream* out)
{
    *out << asset.name.toStdString() << " at " << asset.originalPath.toStdString();
}

// Entries that name no file on disk, for catalogs and libraries of a given size.
inline QList<CreatorLibraryAsset> placeholderAssets(int count, const QString& folder = QStringLiteral("/nowhere"))
{
    QList<CreatorLibraryAsset> assets;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("still-%1").arg(i);
        assets.append(CreatorLibraryAsset{QUuid::createUuid(), name, folder + QLatin1Char('/') + name + QStringLiteral(".png"),
                                          QByteArray("bookmark"), CreatorAssetKind::image,
                                          QDateTime::fromSecsSinceEpoch(1'700'000'000 + i, QTimeZone::utc())});
    }
    return assets;
}
