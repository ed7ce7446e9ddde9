#pragma once

#include "base/UserFacingError.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include "support/AwaitedTask.h"

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <optional>

namespace ImportTest {

using TestTasks::Awaited;
using TestTasks::await;

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A temporary folder, by its canonical path.
class Folder {
public:
    QString path() const { return QFileInfo(m_dir.path()).canonicalFilePath(); }
    QString filePath(const QString& name) const { return QDir(path()).filePath(name); }
    // Names of every entry, hidden ones included, sorted.
    QStringList entries(const QString& name = QString()) const
    {
        return QDir(name.isEmpty() ? path() : filePath(name))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

private:
    QTemporaryDir m_dir;
};

// Points the user's home, and with it the Videos folder, at a temporary folder while it lives.
class TemporaryHome {
public:
    TemporaryHome() : m_saved(qgetenv("HOME")) { qputenv("HOME", QFile::encodeName(m_home.path())); }
    ~TemporaryHome() { qputenv("HOME", m_saved); }
    QString path() const { return m_home.path(); }

private:
    Folder m_home;
    QByteArray m_saved;
};

} // namespace ImportTest
