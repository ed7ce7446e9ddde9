#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <unistd.h>

// Root reads and enters everything, so a case about permissions cannot be shown as root. Run as
// root, the current test runs again alone in a child process as nobody (setpriv), and its result
// there is this test's result; run as anyone else, the test goes on in this process. Never skips:
// a child that cannot start, skips or fails fails the test.
namespace WithoutRoot {

// Adds a failure with the child's output unless the one test it ran passed.
inline void runCurrentTestAsNobody()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QStringLiteral("--gtest_filter=%1.%2")
                               .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A report path nobody may not write to, and shards that could leave the child nothing to run.
    for (const char* name : {"GTEST_OUTPUT", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"})
        environment.remove(QString::fromLatin1(name));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setWorkingDirectory(QStringLiteral("/"));
    child.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"), QStringLiteral("--clear-groups"),
                 QStringLiteral("--"), QCoreApplication::applicationFilePath(), filter,
                 QStringLiteral("--gtest_repeat=1")});
    if (!child.waitForFinished(120'000)) {
        child.kill();
        child.waitForFinished();
        ADD_FAILURE() << "the test as nobody did not finish: " << child.errorString().toStdString();
        return;
    }
    const QString output = QString::fromLocal8Bit(child.readAll());
    const bool passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
        && output.contains(QStringLiteral("[  PASSED  ] 1 test.")) && !output.contains(QStringLiteral("[  SKIPPED ]"));
    if (!passed)
        ADD_FAILURE() << "the test as nobody did not pass:\n" << output.toStdString();
}

} // namespace WithoutRoot

// At the top of a test about permissions: as root, runs the test as nobody and returns.
#define RUN_WITHOUT_ROOT()                                                                                             \
    if (::geteuid() == 0) {                                                                                            \
        WithoutRoot::runCurrentTestAsNobody();                                                                         \
        return;                                                                                                        \
    }
