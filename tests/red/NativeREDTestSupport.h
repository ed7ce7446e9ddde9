#pragma once

#include "red/VTREDSource.h"
#include "support/REDTestSupport.h"

#include "base/UserFacingError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "support/AwaitedTask.h"

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <optional>
#include <fcntl.h>
#include <sys/stat.h>

namespace NativeREDTest {

// Writes `bytes` to `path`, creating its folder.
inline QString writeFile(const QString& path, const QByteArray& bytes = QByteArrayLiteral("raw"))
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

// Sets a file's modification time to `seconds` since 1970 (whole nanoseconds).
inline void setModified(const QString& path, qint64 seconds, long nanoseconds = 0)
{
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    if (::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) != 0)
        ADD_FAILURE() << "cannot set the time of " << path.toStdString();
}

using TestTasks::Awaited;
using TestTasks::await;

// Starts the stand-in SDK before anything opens a clip (the first start of a process wins) and
// gives each test a folder of its own, by its canonical path.
class Fixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { VTREDSource::startSDK(REDTest::standinFolder()); }

    QString folder(const QString& name = QString()) const
    {
        const QString root = QFileInfo(m_dir.path()).canonicalFilePath();
        if (name.isEmpty())
            return root;
        QDir().mkpath(root + QLatin1Char('/') + name);
        return root + QLatin1Char('/') + name;
    }

    // A stand-in clip as the first (or only) segment file `name` in `folder`.
    static QUrl clip(const QString& folder, const QString& name = QStringLiteral("A001_C001_0101AB_001.R3D"),
                     const REDTest::ClipSpec& spec = REDTest::ClipSpec())
    {
        return QUrl::fromLocalFile(REDTest::writeClip(folder, name, spec));
    }

    QTemporaryDir m_dir;
};

} // namespace NativeREDTest
