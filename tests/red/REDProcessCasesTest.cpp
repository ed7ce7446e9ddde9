/*
 * Runs single tests of a second test program, each in a fresh child process, and reports each as a
 * parameterised test here. The path of that program comes from the VT_RED_PROCESS_CASES macro and
 * the parameter becomes its gtest filter, so a parameter has to match exactly one test. The
 * child's merged output is printed when a check on its result fails.
 */
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Each case starts the SDK, sets up the GPU or passes the exit barrier as the first in its
// process, so it runs in a process of its own.
class REDProcessCasesTest : public ::testing::TestWithParam<const char*> { };

TEST_P(REDProcessCasesTest, PassesInItsOwnProcess)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(VT_RED_PROCESS_CASES), {QStringLiteral("--gtest_filter=") + GetParam()});
    // -1 waits without a time limit; a child that could not be started gives false.
    ASSERT_TRUE(process.waitForFinished(-1));
    const QString output = QString::fromLocal8Bit(process.readAll());
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << output.toStdString();
    // A filter that matches nothing can also end with exit code 0, so the count is checked too.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test."))) << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, REDProcessCasesTest,
                         ::testing::Values("StartFailure.FirstOutcomeStaysForTheProcess",
                                           "StartFailure.ARelativeFolderIsNotSearched",
                                           "GpuSetup.NoDeviceDecodesOnTheCpu",
                                           "GpuSetup.AnIncompatibleQueueDecodesOnTheCpu",
                                           "ExitBarrier.WaitsForCallsInProgressThenRefusesEverything",
                                           "ExitBarrier.RunsAtExitBeforeEarlierExitHandlers"),
                         [](const auto& info) {
                             // Test names may not hold a dot: "GpuSetup.NoDevice..." becomes
                             // "GpuSetupNoDevice...".
                             std::string name = info.param;
                             name.erase(name.find('.'), 1);
                             return name;
                         });

} // namespace
