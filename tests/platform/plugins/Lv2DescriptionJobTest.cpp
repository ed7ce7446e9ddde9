/*
 * Checks how plug-in descriptions are read by a separate worker program, so that a description
 * which ends the reader costs only that process. One test calls Lv2DescriptionJob::answer directly
 * and inspects its JSON and its progress file; the others go through Lv2DescriptionJob::read and
 * look at the outcome. The progress file names a bundle before it is read, and the outcome of a
 * worker that ended early names the bundle to blame. A caller can put that bundle on the skip list
 * of its next request, as the cases here do. The fixture points the worker and TMPDIR at the
 * test's own values.
 */
#include "platform/plugins/Lv2DescriptionJob.h"
#include "platform/plugins/Lv2PluginJson.h"

#include "Lv2TestBundles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString testFolder = QStringLiteral(VT_TEST_LV2_DIR);
const QString malformedFolder = QStringLiteral(VT_MALFORMED_LV2_DIR);
const QString worker = QStringLiteral(VT_WORKER_PATH);

// Sorted, so expected lists do not depend on the order in which bundles are read.
QStringList uris(const QList<Lv2Plugin>& plugins)
{
    QStringList result;
    for (const Lv2Plugin& plugin : plugins)
        result.append(plugin.uri);
    result.sort();
    return result;
}

// The worker's programs and temporary folder, restored when the test ends.
class DescriptionJob : public ::testing::Test {
protected:
    QTemporaryDir root;

    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // An unset variable reads as empty, which is how TearDown knows to unset it again.
        m_temporary = qgetenv("TMPDIR");
        // Qt takes its temporary path from TMPDIR on Unix, so exchange folders land under root,
        // where a test can look for leftovers.
        qputenv("TMPDIR", QFile::encodeName(root.path()));
        Lv2DescriptionJob::setProgramOverride(worker);
    }
    // GoogleTest calls this even when an assertion ended the test early, so the overrides do not
    // leak into later tests.
    void TearDown() override
    {
        Lv2DescriptionJob::setProgramOverride(std::nullopt);
        if (m_temporary.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_temporary);
    }

private:
    QByteArray m_temporary;
};

} // namespace

TEST_F(DescriptionJob, TheAnswerLeavesOutSkippedBundlesAndNamesEachBundleBeforeReadingIt)
{
    const QString progress = root.filePath(QStringLiteral("progress"));
    const QString gain = testFolder + QStringLiteral("/vt-gain.lv2");
    const Lv2DescriptionJob::Request request{testFolder, {gain}, std::nullopt};
    const Json answer = StoredJson::parse(Lv2DescriptionJob::answer(request, progress));
    const JsonPath path;
    const QStringList read = uris(JsonReader(answer, path).read<QList<Lv2Plugin>>("effects"));
    EXPECT_EQ(read.size(), 9);
    // Checked by URI as well as by count, since a count of nine alone would not show which plug-in
    // was left out.
    EXPECT_FALSE(read.contains(QStringLiteral("urn:vellumtide:test:gain")));

    QFile file(progress);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each entry is followed by a NUL, so "a\0b\0" splits into "a", "b" and an empty last item. A
    // last item with text in it would be an unfinished entry.
    const QList<QByteArray> entered = file.readAll().split('\0');
    ASSERT_EQ(entered.last(), QByteArray()) << "every bundle ends with a NUL";
    EXPECT_FALSE(entered.contains(QFile::encodeName(gain)));
    // Each bundle's manifest, then each of its plug-ins.
    const QByteArray steps = QFile::encodeName(testFolder + QStringLiteral("/vt-steps.lv2"));
    // One entry for the manifest and one for the bundle's single plug-in.
    EXPECT_EQ(entered.count(steps), 2);

    // A request goes through JSON as it was made.
    const Lv2DescriptionJob::Request one{testFolder, {}, Lv2ComponentCodes{1, 2}};
    EXPECT_EQ(StoredJson::decode<Lv2DescriptionJob::Request>(StoredJson::encode(one, -1)), one);
    EXPECT_EQ(StoredJson::decode<Lv2DescriptionJob::Request>(StoredJson::encode(request, -1)), request);
}

TEST_F(DescriptionJob, AWorkerEndedByADescriptionNamesItsBundle)
{
    const QString badIndex = malformedFolder + QStringLiteral("/vt-badindex.lv2");
    const QString blank = malformedFolder + QStringLiteral("/vt-blankplugin.lv2");
    const Lv2ComponentCodes emptyStep = Lv2ComponentCodes::forUri(QStringLiteral("urn:vellumtide:test:emptystep"));
    const QStringList emptyStepOnly{QStringLiteral("urn:vellumtide:test:emptystep")};
    // An empty blamed path means that the worker must finish. The cases show a skip list at work:
    // with nothing skipped, badIndex ends the worker; with it skipped, emptystep is read and blank
    // is refused; with both skipped, nothing is left to refuse.
    const struct {
        const char* label;
        Lv2DescriptionJob::Request request;
        QString blamed;
        QStringList effects;
        QStringList refused;
    } cases[] = {
        // The plug-in without a URI is refused unread; the bad index ends lilv in its ports.
        {"everything", {malformedFolder, {}, std::nullopt}, badIndex, {}, {}},
        {"without the bad index", {malformedFolder, {badIndex}, std::nullopt}, {}, emptyStepOnly, {blank}},
        {"without both", {malformedFolder, {blank, badIndex}, std::nullopt}, {}, emptyStepOnly, {}},
        // One plug-in is read from the manifests alone; the bad index's ports are never read.
        {"one plug-in", {malformedFolder, {}, emptyStep}, {}, emptyStepOnly, {blank}},
    };
    for (const auto& c : cases) {
        const Lv2DescriptionJob::Outcome outcome = Lv2DescriptionJob::read(c.request);
        EXPECT_EQ(outcome.bundlePath, c.blamed) << c.label;
        if (c.blamed.isEmpty()) {
            // Has to be an ASSERT, as the next line dereferences the optional.
            ASSERT_TRUE(outcome.effects) << c.label << ": " << outcome.failure.toStdString();
            EXPECT_EQ(uris(*outcome.effects), c.effects) << c.label;
            EXPECT_EQ(outcome.refusedBundles, c.refused) << c.label;
        } else {
            // No partial list is handed over: what was read before the worker ended is dropped.
            EXPECT_FALSE(outcome.effects) << c.label;
            EXPECT_EQ(outcome.failure, QStringLiteral("The plug-in descriptions could not be read.")) << c.label;
        }
    }
    // Every exchange folder is gone.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());

    // No worker: no reading, and the sentence says why.
    Lv2DescriptionJob::setProgramOverride(root.filePath(QStringLiteral("absent")));
    const Lv2DescriptionJob::Outcome missing = Lv2DescriptionJob::read({testFolder, {}, std::nullopt});
    EXPECT_FALSE(missing.effects);
    // With no worker started, no bundle may be blamed, or a caller would skip a good one.
    EXPECT_TRUE(missing.bundlePath.isEmpty());
    EXPECT_TRUE(missing.failure.startsWith(QStringLiteral("The audio plug-in worker is missing."))) << missing.failure.toStdString();
}

TEST_F(DescriptionJob, ADescriptionAskingForGigabytesEndsTheWorkerNotTheComputer)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitized worker reads without a data limit";
#endif
    // A port index of 300 million: lilv would allocate and clear a table of 2.4 GB for it.
    const QString folder = root.filePath(QStringLiteral("lv2"));
    const QString bundle = folder + QStringLiteral("/vt-badindex.lv2");
    // Works on a copy, so the shared test bundle keeps its index of -1, and this is the only
    // bundle in the search folder.
    ASSERT_TRUE(copyLv2Folder(malformedFolder + QStringLiteral("/vt-badindex.lv2"), bundle));
    ASSERT_TRUE(editLv2Manifest(bundle, {{"lv2:index -1", "lv2:index 300000000"}}));
    const Lv2DescriptionJob::Outcome outcome = Lv2DescriptionJob::read({folder, {}, std::nullopt});
    EXPECT_FALSE(outcome.effects);
    // The bundle is still named although the worker ended in the middle of reading it, because its
    // entry was written beforehand.
    EXPECT_EQ(outcome.bundlePath, bundle);
}
