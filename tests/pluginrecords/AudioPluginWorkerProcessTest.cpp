/*
 * Runs a worker process through a shell script and checks how its time limit behaves and what is
 * left on disk. The fixture points TMPDIR at a private folder, so the exchange folders made during
 * a run can be inspected afterwards. The script writes its progress beside the result file, and
 * the test runs it with and without that file being watched.
 */
#include "pluginrecords/AudioPluginWorkerProcess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A private temporary folder for the exchange folders, and shell scripts standing in for the worker.
class WorkerProcess : public ::testing::Test {
protected:
    QTemporaryDir root;

    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("tmp"))));
        // Kept so that TearDown can restore it: the environment belongs to the whole process and
        // would affect later tests. An empty value is treated as unset.
        m_temporary = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(root.filePath(QStringLiteral("tmp"))));
    }
    void TearDown() override
    {
        if (m_temporary.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_temporary);
    }

    // Started with the request and result paths as $1 and $2.
    QString script(const QString& body)
    {
        // The script lies beside the tmp folder, not in it, so it cannot disturb the final check
        // for leftovers.
        const QString path = root.filePath(QStringLiteral("worker.sh"));
        QFile file(path);
        // ASSERT_TRUE would not compile here, because it returns without a value.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("#!/bin/sh\n" + body.toUtf8() + "\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

private:
    QByteArray m_temporary;
};

} // namespace

TEST_F(WorkerProcess, TheTimeLimitStartsAgainWhenTheProgressFileGrows)
{
    // Eight steps of 0.3 s: longer than the limit as a whole, far shorter one by one.
    const QString worker = script(QStringLiteral("for step in 1 2 3 4 5 6 7 8; do\n"
                                                 "  sleep 0.3\n  printf x >> \"$(dirname \"$2\")/progress\"\n"
                                                 "done\nprintf done > \"$2\""));
    const struct {
        const char* label;
        QString progressFileName;
        AudioPluginWorkerProcess::Ending ending;
    } cases[] = {
        {"watching the progress", QStringLiteral("progress"), AudioPluginWorkerProcess::Ending::succeeded},
        {"on the whole run", QString(), AudioPluginWorkerProcess::Ending::timedOut},
    };
    for (const auto& c : cases) {
        const AudioPluginWorkerProcess::Run run =
            AudioPluginWorkerProcess::run(worker, "{}", {2.0, c.progressFileName, std::nullopt});
        EXPECT_EQ(run.ending, c.ending) << c.label;
        if (c.ending == AudioPluginWorkerProcess::Ending::succeeded) {
            EXPECT_EQ(run.result, QByteArray("done")) << c.label;
            EXPECT_EQ(run.progress, QByteArray(8, 'x')) << c.label;
        } else {
            // A run that is cut off reports no result at all.
            EXPECT_FALSE(run.result) << c.label;
        }
    }
    // Both runs must have removed their exchange folders, the one that timed out included.
    EXPECT_EQ(QDir(root.filePath(QStringLiteral("tmp"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}
