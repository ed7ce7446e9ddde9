/*
 * Runs whole imports through MediaImportStorage::stage between temporary folders and checks both
 * the receipt and what is left on disk. A copy is built in a folder ending in .partial while
 * labels go out, then gets its final name, and one closing label follows. Reports gathers the
 * labels on the copying thread, and its hook lets a test interfere at that moment. A refused or
 * failed copy must leave the destination empty, and discarding a receipt may remove no folder but
 * the one that import made.
 */
#include "ImportTestSupport.h"

#include "import/MediaImportProgress.h"
#include "import/MediaImportStorage.h"

#include "base/StoredJson.h"
#include "base/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <stop_token>
#include <fcntl.h>
#include <sys/stat.h>

using ImportTest::await;
using ImportTest::writeFile;

namespace {

// Upper-case hex digits in groups of 8-4-4-4-12, without braces. There are no anchors here, so the
// patterns built from it add ^ and $ themselves.
const QString uuidPattern = QStringLiteral("[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}");
constexpr qint64 mebibyte = 1 << 20;

// The contents depend on the size alone, so a test can build the expected bytes again instead of
// keeping them. Without the i / 977 term the pattern would repeat every 256 bytes, every mebibyte
// would look alike, and swapped blocks would go unnoticed.
QByteArray bytes(qint64 size)
{
    // May start uninitialized because the loop writes every byte.
    QByteArray data(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        data[i] = char((i * 131 + i / 977) & 0xff);
    return data;
}

// A file that cannot be opened gives the same empty result as an empty file, so compare it with
// contents that are not empty.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Labels from the copying thread.
struct Reports {
    // Guards the append. Tests read labels without it, either after the import has been awaited or
    // inside the hook, which runs on the reporting thread.
    std::mutex lock;
    QStringList labels;
    // Set this before the import starts, since the copying thread reads it without the lock.
    std::function<void(const QString&)> also;

    MediaImportStorage::ProgressCallback callback()
    {
        // Captures this, so the Reports object must outlive the copy. The tests ensure that by
        // awaiting the import before it goes out of scope.
        return [this](const QString& label) {
            {
                std::lock_guard guard(lock);
                labels.append(label);
            }
            // Runs after the guard is released and after the label is stored, so a hook may sleep
            // or change files without holding the lock, and the list it reads already holds the
            // current label.
            if (also)
                also(label);
        };
    }
};

class Staging : public ::testing::Test {
protected:
    // The reader is set through a static call and would outlive the fixture. Without this reset
    // the 3 MiB limit of one test could refuse the copies of another.
    void TearDown() override { MediaImportStorage::setFreeSpaceReader({}); }

    QString source(const QString& name, qint64 size)
    {
        const QString path = m_sources.filePath(name);
        writeFile(path, bytes(size));
        return path;
    }

    MediaImportPreferences copying() const
    {
        return {MediaImportMode::copyToExternal, std::nullopt, MediaImportFolder(QUrl::fromLocalFile(m_destination.path()))};
    }

    // Waits for the import to end, so local reports and whatever their hooks capture stay alive
    // throughout. With null reports an empty callback is passed. The result carries either a value
    // or a failure text.
    ImportTest::Awaited<MediaImportReceipt> stage(const QString& path, Reports* reports = nullptr, std::stop_token stop = {})
    {
        return await(MediaImportStorage::stage(QUrl::fromLocalFile(path), copying(),
                                               reports ? reports->callback() : MediaImportStorage::ProgressCallback(), stop));
    }

    // The listing includes dot files, as the marker in the RED test shows, so an empty list also
    // rules out hidden leftovers.
    QStringList destination() const { return m_destination.entries(); }

    ImportTest::Folder m_sources;
    ImportTest::Folder m_destination;
};

} // namespace

TEST(MediaImportProgress, FractionAndLabel)
{
    struct Case {
        qint64 completed;
        qint64 total;
        double fraction;
        const char* percent;
    };
    // A total of zero or less gives 0 rather than a division, and more bytes than the total are
    // capped at 1. The percentage is cut, not rounded: 2 of 3 is 66.67 and shows 66, and one byte
    // short of a mebibyte shows 99, so 100 stands for a complete count.
    const Case cases[] = {
        {0, 0, 0, "0"}, {5, 0, 0, "0"}, {5, -3, 0, "0"}, {1, 3, 1.0 / 3, "33"}, {2, 3, 2.0 / 3, "66"},
        {3, 3, 1, "100"}, {9, 3, 1, "100"}, {mebibyte - 1, mebibyte, double(mebibyte - 1) / mebibyte, "99"},
    };
    for (const Case& item : cases) {
        const MediaImportProgress progress{QStringLiteral("clip.mov"), item.completed, item.total};
        EXPECT_DOUBLE_EQ(progress.fraction(), item.fraction) << item.completed << "/" << item.total;
        EXPECT_EQ(progress.label(), QStringLiteral("Copying clip.mov · %1%").arg(QLatin1String(item.percent)));
    }
}

TEST_F(Staging, CopiesIntoAVerifiedManagedCopy)
{
    const QString name = QStringLiteral("Festival night — rooftop take.mov");
    const QString path = source(name, 3 * mebibyte);
    Reports reports;
    const auto staged = stage(path, &reports);
    ASSERT_TRUE(staged.value) << staged.failure.toStdString();
    const MediaImportReceipt& receipt = *staged.value;

    ASSERT_TRUE(receipt.ownedFolder);
    const QString folder = receipt.ownedFolder->toLocalFile();
    // The folder is named after the stem, a hyphen and a UUID. The stem goes into the pattern
    // unescaped, which works because it holds no regular expression characters.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Festival night — rooftop take-%1$").arg(uuidPattern))
                    .match(QFileInfo(folder).fileName())
                    .hasMatch())
        << folder.toStdString();
    EXPECT_EQ(QFileInfo(folder).path(), m_destination.path());
    EXPECT_EQ(receipt.url, QUrl::fromLocalFile(QDir(folder).filePath(name)));
    EXPECT_EQ(receipt.managedFolderPath(), folder);
    EXPECT_TRUE(receipt.folderIdentity);
    EXPECT_EQ(contents(receipt.url.toLocalFile()), bytes(3 * mebibyte));
    // The marker is compact JSON from file name to size in bytes, here 3 * 1048576 = 3145728.
    // Compared as raw bytes, it also fixes the spacing and the UTF-8 encoding of the dash.
    EXPECT_EQ(contents(QDir(folder).filePath(MediaImportStorage::markerFileName)),
              QStringLiteral("{\"%1\":3145728}").arg(name).toUtf8());
    EXPECT_TRUE(MediaImportStorage::isManagedCopy(*receipt.ownedFolder));
    EXPECT_EQ(destination(), QStringList{QFileInfo(folder).fileName()}); // no staging folder left

    // The first block always reports; the last report is the finished copy.
    ASSERT_GE(reports.labels.size(), 2);
    EXPECT_EQ(reports.labels.first(), QStringLiteral("Copying %1 · 33%").arg(name));
    EXPECT_EQ(reports.labels.last(), QStringLiteral("Copying %1 · 100%").arg(name));
    EXPECT_EQ(contents(path), bytes(3 * mebibyte)); // the source is untouched
}

TEST_F(Staging, ReportsAreThrottledButEveryBlockReportsWhenTheyAreFarApart)
{
    const QString path = source(QStringLiteral("clip.mov"), 3 * mebibyte);
    Reports reports;
    // The sleep runs on the copying thread and so holds up the copy itself, spacing the blocks far
    // enough apart for each to report.
    reports.also = [](const QString&) { QThread::msleep(90); };
    ASSERT_TRUE(stage(path, &reports).value);
    // Three blocks give 33, 66 and 100, and the closing report repeats 100. The doubled last label
    // is therefore expected.
    EXPECT_EQ(reports.labels, (QStringList{"Copying clip.mov · 33%", "Copying clip.mov · 66%", "Copying clip.mov · 100%",
                                           "Copying clip.mov · 100%"}));
}

TEST_F(Staging, CopyFolderNamesTakeTheFirstFortyCharacters)
{
    // 45 characters of two code points each, and no extension.
    const QString accented = QStringLiteral("e\u0301").repeated(45);
    const QString path = source(accented, 10);
    const auto staged = stage(path);
    ASSERT_TRUE(staged.value) << staged.failure.toStdString();
    const QString folder = QFileInfo(staged.value->ownedFolder->toLocalFile()).fileName();
    // The limit counts characters as a reader sees them: 40 letters with their accents are 80
    // UTF-16 units. A cut at 40 units would leave 20 letters.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^(e\u0301){40}-%1$").arg(uuidPattern)).match(folder).hasMatch());
    EXPECT_EQ(QFileInfo(staged.value->url.toLocalFile()).fileName(), accented); // the copy keeps its whole name
}

TEST_F(Staging, RedClipsAreCopiedWholeWithTheirSidecars)
{
    const QString clip = QStringLiteral("A001_C003_0101XY");
    // Percentages run over the whole set. Three segments of 1048583 bytes and 12 of sidecar make
    // 3145761, so the first block of 1048576 shows 33%; measured against its own file it would
    // show 99%.
    for (const QString& name : {clip + "_001.R3D", clip + "_002.R3D", clip + "_003.R3D"})
        source(name, mebibyte + 7);
    source(clip + "_001.RMD", 12);
    source(QStringLiteral("unrelated.mov"), 12);

    Reports reports;
    // The middle segment is chosen, so the copy folder and the receipt's URL take the name _002
    // although copying begins with _001.
    const auto staged = stage(m_sources.filePath(clip + "_002.R3D"), &reports);
    ASSERT_TRUE(staged.value) << staged.failure.toStdString();
    const QString folder = staged.value->ownedFolder->toLocalFile();
    EXPECT_TRUE(QFileInfo(folder).fileName().startsWith(clip + "_002-"));
    EXPECT_EQ(staged.value->url, QUrl::fromLocalFile(QDir(folder).filePath(clip + "_002.R3D")));
    // unrelated.mov lies in the same source folder and must not come along.
    EXPECT_EQ(m_destination.entries(QFileInfo(folder).fileName()),
              (QStringList{MediaImportStorage::markerFileName, clip + "_001.R3D", clip + "_001.RMD", clip + "_002.R3D",
                           clip + "_003.R3D"}));
    EXPECT_TRUE(MediaImportStorage::isManagedCopy(*staged.value->ownedFolder));
    // Labels name the file being copied; the last names the chosen one.
    EXPECT_EQ(reports.labels.first(), QStringLiteral("Copying %1_001.R3D · 33%").arg(clip));
    EXPECT_EQ(reports.labels.last(), QStringLiteral("Copying %1_002.R3D · 100%").arg(clip));
}

TEST_F(Staging, LeavingInPlaceReferencesTheResolvedSource)
{
    const QString path = source(QStringLiteral("interview.mov"), 100);
    const QString link = m_sources.filePath(QStringLiteral("link.mov"));
    ASSERT_TRUE(QFile::link(path, link));
    Reports reports;
    const auto staged = await(MediaImportStorage::stage(QUrl::fromLocalFile(link), MediaImportPreferences(), reports.callback()));
    ASSERT_TRUE(staged.value) << staged.failure.toStdString();
    EXPECT_EQ(staged.value->url, QUrl::fromLocalFile(path));
    EXPECT_EQ(staged.value->ownedFolder, std::nullopt);
    EXPECT_EQ(staged.value->managedFolderPath(), std::nullopt);
    EXPECT_TRUE(reports.labels.isEmpty());
    // With no owned folder there is nothing to take back: discard reports success, and the user's
    // own file must still be there afterwards.
    EXPECT_EQ(await(staged.value->discard()).value, true);
    EXPECT_EQ(contents(path), bytes(100));

    // An empty file is refused even when it would stay where it is.
    const QString empty = source(QStringLiteral("empty.mov"), 0);
    EXPECT_EQ(await(MediaImportStorage::stage(QUrl::fromLocalFile(empty), MediaImportPreferences())).failure,
              QStringLiteral("empty.mov is missing or empty. Wait for the transfer to finish before importing."));

    // prepare answers with a bare URL where stage gives a receipt, and the link has to lead to the
    // same file.
    EXPECT_EQ(await(MediaImportStorage::prepare(QUrl::fromLocalFile(link), MediaImportPreferences())).value,
              QUrl::fromLocalFile(path));
}

TEST_F(Staging, StoredPreferencesApplyWhenNoneAreGiven)
{
    copying().save(UserDefaults::standard());
    const QString path = source(QStringLiteral("clip.mov"), 10);
    const auto staged = await(MediaImportStorage::stage(QUrl::fromLocalFile(path)));
    // Removed after the await, so the import can read the setting, but before the first ASSERT,
    // which would leave the test at once and let the setting reach later ones.
    UserDefaults::standard().remove(MediaImportPreferences::defaultsKey);
    ASSERT_TRUE(staged.value) << staged.failure.toStdString();
    EXPECT_EQ(QFileInfo(staged.value->ownedFolder->toLocalFile()).path(), m_destination.path());
}

// Each failure leaves no staging folder, or anything else, in the destination.
TEST_F(Staging, FailedCopiesLeaveNothingBehind)
{
    const QString clip = QStringLiteral("A001_C003_0101XY");
    struct Case {
        const char* what;
        QString chosen;
        // Runs once per case, on the copying thread, right after the first label.
        std::function<void(const QString& label, std::stop_source&)> duringCopy;
        QString failure;
        int reports; // how many labels reached the caller
    };
    // The staging folder's name is recognised by its .partial ending; without such a folder the
    // result is an empty string.
    const auto stagingFolder = [this] {
        for (const QString& name : destination()) {
            if (name.endsWith(QLatin1String(".partial")))
                return m_destination.filePath(name);
        }
        return QString();
    };
    const QString changed = QStringLiteral("clip.mov changed while copying. Wait for its transfer or recording to finish, then import again.");
    const Case cases[] = {
        {"the source grows", "clip.mov",
         [&](const QString&, std::stop_source&) {
             // Four more bytes change both the size, from 8388608 to 8388612, and the modification
             // time. The next case covers the time without the size.
             QFile file(m_sources.filePath("clip.mov"));
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write("more");
         },
         changed, 1},
        {"the source is touched", "clip.mov",
         [&](const QString&, std::stop_source&) {
             // Size and contents stay the same here, so a check that compared sizes alone would
             // let this case through.
             const timespec times[2] = {{1'000'000, 5}, {1'000'000, 5}};
             ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(m_sources.filePath("clip.mov")).constData(), times, 0), 0);
         },
         changed, 1},
        {"a copied file cannot be created", clip + "_001.R3D",
         [&](const QString&, std::stop_source&) { QDir(stagingFolder()).mkdir(clip + "_002.R3D"); },
         QStringLiteral("The selected import folder could not be written. Check its permissions and available space."), 1},
        {"the caller stops", "clip.mov", [](const QString&, std::stop_source& stop) { stop.request_stop(); },
         QStringLiteral("The operation was cancelled."), 1},
    };
    // In the third case a folder takes the name _002.R3D inside the staging folder after the first
    // block of _001.R3D, so the second file cannot be created. The cleanup then has to remove that
    // folder as well.
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        // Written anew for each case, because an earlier one may have left clip.mov longer or with
        // another date.
        source(QStringLiteral("clip.mov"), 8 * mebibyte);
        source(clip + "_001.R3D", 2 * mebibyte);
        source(clip + "_002.R3D", 2 * mebibyte);

        std::stop_source stop;
        Reports reports;
        reports.also = [&](const QString& label) {
            // The label is stored before the hook runs, so a size of 1 means the first report.
            // Without this test the change would be repeated on later labels.
            if (reports.labels.size() == 1)
                item.duringCopy(label, stop);
        };
        const auto staged = stage(m_sources.filePath(item.chosen), &reports, stop.get_token());
        EXPECT_EQ(staged.failure, item.failure);
        // The one label comes from the first block. The closing report belongs to a finished copy
        // and must not follow a failure.
        EXPECT_EQ(reports.labels.size(), item.reports) << reports.labels.join(", ").toStdString();
        EXPECT_EQ(destination(), QStringList());
    }
}

TEST_F(Staging, RefusalsBeforeTheCopyCreateNothing)
{
    const QString path = source(QStringLiteral("clip.mov"), 3 * mebibyte + 1);
    const QString noSpace =
        QStringLiteral("There is not enough space in the selected import folder. Choose another drive or leave the files in place.");

    // The source needs 3145729 bytes and the reader offers 3145728, so a single missing byte is
    // enough to refuse.
    MediaImportStorage::setFreeSpaceReader([](const QString&) { return std::optional<qint64>(3 * mebibyte); });
    EXPECT_EQ(stage(path).failure, noSpace);
    EXPECT_EQ(destination(), QStringList());

    std::stop_source stop;
    stop.request_stop();
    // The stop is requested before the import begins, so it must be noticed before any folder is
    // made.
    EXPECT_EQ(stage(path, nullptr, stop.get_token()).failure, QStringLiteral("The operation was cancelled."));
    EXPECT_EQ(destination(), QStringList());

    // Exactly enough space, or none known, is enough.
    MediaImportStorage::setFreeSpaceReader([](const QString&) { return std::optional<qint64>(3 * mebibyte + 1); });
    EXPECT_TRUE(stage(path).value);
    MediaImportStorage::setFreeSpaceReader([](const QString&) { return std::optional<qint64>(); });
    EXPECT_TRUE(stage(path).value);
    EXPECT_EQ(destination().size(), 2);
}

TEST_F(Staging, AStopOnceTheCopyIsCompleteReturnsTheCopy)
{
    const QString path = source(QStringLiteral("clip.mov"), 10);
    std::stop_source stop;
    Reports reports;
    reports.also = [&](const QString&) {
        // Only the final report comes after the copy folder has its name.
        for (const QString& name : destination()) {
            // The block's label finds just the .partial folder and does nothing. The closing label
            // finds the final name and requests the stop, too late to cancel: reporting a failure
            // now would leave a finished folder that no receipt owns.
            if (!name.endsWith(QLatin1String(".partial")))
                stop.request_stop();
        }
    };
    const auto staged = stage(path, &reports, stop.get_token());
    // Proves that the hook did request the stop; otherwise the test could pass as a plain import.
    EXPECT_TRUE(stop.stop_requested());
    ASSERT_TRUE(staged.value) << staged.failure.toStdString();
    EXPECT_TRUE(MediaImportStorage::isManagedCopy(*staged.value->ownedFolder));
}

TEST_F(Staging, ConcurrentImportsOfOneFileGetFoldersOfTheirOwn)
{
    const QString path = source(QStringLiteral("clip.mov"), 2 * mebibyte);
    // The closure is a named local because a coroutine lambda reaches its captures through the
    // closure object, which must live until the coroutine has finished.
    auto both = [&]() -> QCoro::Task<QList<MediaImportReceipt>> {
        // Both imports are requested before either is awaited, so they can overlap.
        auto first = MediaImportStorage::stage(QUrl::fromLocalFile(path), copying());
        auto second = MediaImportStorage::stage(QUrl::fromLocalFile(path), copying());
        MediaImportReceipt a = co_await std::move(first);
        MediaImportReceipt b = co_await std::move(second);
        co_return QList<MediaImportReceipt>{a, b};
    };
    auto running = both();
    const QList<MediaImportReceipt> receipts = QCoro::waitFor(std::move(running));
    ASSERT_EQ(receipts.size(), 2);
    EXPECT_NE(receipts[0].ownedFolder, receipts[1].ownedFolder);
    EXPECT_EQ(destination().size(), 2);
    for (const MediaImportReceipt& receipt : receipts)
        EXPECT_TRUE(MediaImportStorage::isManagedCopy(*receipt.ownedFolder));
}

TEST_F(Staging, DiscardTakesBackOnlyItsOwnFolder)
{
    const QString path = source(QStringLiteral("clip.mov"), 10);
    const MediaImportReceipt first = *stage(path).value;
    EXPECT_EQ(await(first.discard()).value, true);
    EXPECT_EQ(destination(), QStringList());
    EXPECT_EQ(await(first.discard()).value, true); // already gone

    // Another folder now stands at the copy's path: it stays.
    const MediaImportReceipt second = *stage(path).value;
    const QString folder = second.ownedFolder->toLocalFile();
    // The new folder has the same path but is not the one recorded in folderIdentity. A check by
    // path alone would delete keep.txt.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(folder));
    writeFile(QDir(folder).filePath("keep.txt"), "mine");
    EXPECT_EQ(await(second.discard()).value, false);
    EXPECT_EQ(contents(QDir(folder).filePath("keep.txt")), QByteArray("mine"));

    // A receipt without an identity never removes anything.
    MediaImportReceipt blind = second;
    blind.folderIdentity.reset();
    EXPECT_EQ(await(blind.discard()).value, false);
    EXPECT_TRUE(QFileInfo::exists(folder));
    EXPECT_EQ(contents(path), bytes(10));
}
