#include "worker/WorkerArguments.h"

#include <QProcess>

#include <gtest/gtest.h>

TEST(WorkerArguments, NeedsExactlyTwoPaths)
{
    EXPECT_EQ(WorkerArguments::parse({QStringLiteral("/r.json"), QStringLiteral("/o.json")}),
              (WorkerArguments{QStringLiteral("/r.json"), QStringLiteral("/o.json")}));
    for (const QStringList& bad : {QStringList{}, QStringList{QStringLiteral("/r.json")},
                                   QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                                   QStringList{QString(), QStringLiteral("b")}})
        EXPECT_EQ(WorkerArguments::parse(bad), std::nullopt);
}

TEST(WorkerProgram, ABadCommandLineFailsWithStatusOneAndAMessage)
{
    for (const QStringList& arguments : {QStringList{}, QStringList{QStringLiteral("only-one")}}) {
        QProcess worker;
        worker.start(QStringLiteral(VT_WORKER_PATH), arguments);
        ASSERT_TRUE(worker.waitForFinished(10000));
        EXPECT_EQ(worker.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(worker.exitCode(), 1);
        EXPECT_EQ(worker.readAllStandardError(), QByteArray("Invalid audio helper request.\n"));
        EXPECT_TRUE(worker.readAllStandardOutput().isEmpty());
    }
}
