#pragma once

#include "base/UserFacingError.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <optional>

namespace ImportTest {

// The awaited value of a task, or the sentence of the UserFacingError it threw.
template <typename T>
struct Awaited {
    std::optional<T> value;
    QString failure;
};

template <typename T>
QCoro::Task<Awaited<T>> capture(QCoro::Task<T> task)
{
    Awaited<T> result;
    try {
        result.value = co_await task;
    } catch (const UserFacingError& error) {
        result.failure = error.message();
    }
    co_return result;
}

template <typename T>
Awaited<T> await(QCoro::Task<T> task)
{
    return QCoro::waitFor(capture(std::move(task)));
}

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

} // namespace ImportTest
