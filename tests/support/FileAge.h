#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

// Sets a file's modification time to `seconds` before now.
inline void setModifiedSecondsAgo(const QString& path, qint64 seconds)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-seconds), QFileDevice::FileModificationTime));
}
