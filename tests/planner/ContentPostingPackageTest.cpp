/*
 * Checks how a posting run is written to disk as one folder per platform, holding numbered copies
 * of the media and a caption file. Most tests call prepare() directly with source files made in a
 * temporary folder, then compare the resulting tree and the returned URLs. The last test follows
 * the longer path: a saved post is turned into a request by way of the store, and the request runs
 * on a worker thread and resumes on the caller's. Failure cases check that a broken run leaves no
 * partial folder behind and that the sources are untouched.
 */
#include "planner/ContentError.h"
#include "planner/ContentPostingPackage.h"
#include "planner/ContentStore.h"

#include "support/FailureMessage.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

using D = ContentDestination;

// GoogleTest builds a new fixture for each test, so the folder and the post id are never shared
// and a count of run folders starts from zero.
class ContentPostingPackageTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Sources live beside the export folder, not in it, so listings of the exports show only what
    // the package wrote. The file is closed when the local QFile goes out of scope on return.
    QUrl source(const QString& name, const QByteArray& bytes = "media")
    {
        const QString path = dir.filePath(QStringLiteral("Sources/") + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QUrl::fromLocalFile(path);
    }

    // Decodes the bytes as UTF-8. If the file cannot be opened, the test is marked as failed and
    // the result is empty, so even a comparison with an empty string cannot hide a missing file.
    static QString read(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return QString::fromUtf8(file.readAll());
    }

    // Includes hidden entries, so a leftover temporary file would show up in the comparisons. The
    // list is sorted by name, not by creation. A folder that does not exist also gives an empty
    // list, so check for existence separately where that matters.
    static QStringList entries(const QString& path)
    {
        return QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

    // QUuid prints lower-case digits, while the package's folder names use upper case.
    static QString upper(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

    // Only the path is formed; the folder is not created, which lets a test check that the package
    // did not create it either.
    QString root() const { return dir.filePath(QStringLiteral("Exports")); }

    QTemporaryDir dir;
    const QUuid postID = QUuid::createUuid();
};

// The package's copies, or the failure's message, after running it in the background.
struct BackgroundRun {
    QList<QUrl> copies;
    QString failure;
    // Starts as false, so the check passes only if the coroutine really got as far as comparing
    // threads.
    bool resumedOnCallerThread = false;
};

// Takes the request by value: a coroutine may suspend, and a reference parameter could then
// outlive the object it refers to.
QCoro::Task<BackgroundRun> runInBackground(ContentPostingPackage::Request request)
{
    BackgroundRun run;
    // Read before the first suspension, while the code is certain to be on the caller's thread.
    QThread* const caller = QThread::currentThread();
    try {
        run.copies = co_await ContentPostingPackage::prepareInBackground(std::move(request));
    } catch (const UserFacingError& error) {
        // The exception becomes a plain string so that success and failure can be examined through
        // one result. Exceptions of other types pass on to the awaiting code.
        run.failure = error.message();
    }
    // Placed after the try block so that the thread is recorded for failed runs too.
    run.resumedOnCallerThread = QThread::currentThread() == caller;
    co_return run;
}

} // namespace

TEST_F(ContentPostingPackageTest, LaysOutOneFolderPerPlatformWithNumberedCopiesAndTheCaption)
{
    const QUrl movie = source(QStringLiteral("Launch.mp4"), "movie bytes");
    const QUrl square = source(QStringLiteral("Square.mp4"));
    const QUuid revision = QUuid::createUuid();

    // Instagram gets its own caption and its own two files. TikTok has no entry in either map and
    // so takes the shared caption and the shared file.
    const QList<QUrl> copies = ContentPostingPackage::prepare(
        {movie}, {D::tikTok, D::instagram}, postID, revision, QStringLiteral("Out now ✨"), root(),
        {{QStringLiteral("instagram"), QStringLiteral("Link in bio")}},
        {{QStringLiteral("instagram"), {square, movie}}});

    const QString postFolder = QDir(root()).filePath(upper(postID));
    const QStringList runs = entries(postFolder);
    ASSERT_EQ(runs.size(), 1);
    // The run folder is the revision, a hyphen and a second upper-case UUID in 8-4-4-4-12 form.
    // That second part is what separates two runs of one revision.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^%1-[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$").arg(upper(revision)))
                    .match(runs.first())
                    .hasMatch())
        << runs.first().toStdString();

    const QDir run(QDir(postFolder).filePath(runs.first()));
    // Alphabetical because entries() sorts; the request named TikTok first.
    EXPECT_EQ(entries(run.path()), (QStringList{QStringLiteral("Instagram"), QStringLiteral("TikTok")}));
    EXPECT_EQ(entries(run.filePath(QStringLiteral("TikTok"))),
              (QStringList{QStringLiteral("01-Launch.mp4"), QStringLiteral("Caption.txt")}));
    // Numbering restarts in each platform folder and follows that platform's own list, so
    // Launch.mp4 is 01 under TikTok but 02 under Instagram.
    EXPECT_EQ(entries(run.filePath(QStringLiteral("Instagram"))),
              (QStringList{QStringLiteral("01-Square.mp4"), QStringLiteral("02-Launch.mp4"), QStringLiteral("Caption.txt")}));
    // The symbol outside ASCII checks that captions are written as UTF-8.
    EXPECT_EQ(read(run.filePath(QStringLiteral("TikTok/Caption.txt"))), QStringLiteral("Out now ✨"));
    EXPECT_EQ(read(run.filePath(QStringLiteral("Instagram/Caption.txt"))), QStringLiteral("Link in bio"));
    EXPECT_EQ(read(run.filePath(QStringLiteral("TikTok/01-Launch.mp4"))), QStringLiteral("movie bytes"));

    // The returned order follows the request, platform by platform and then file by file: one
    // TikTok copy, then two for Instagram. Callers can match copies to destinations by position.
    EXPECT_EQ(copies, (QList<QUrl>{QUrl::fromLocalFile(run.filePath(QStringLiteral("TikTok/01-Launch.mp4"))),
                                   QUrl::fromLocalFile(run.filePath(QStringLiteral("Instagram/01-Square.mp4"))),
                                   QUrl::fromLocalFile(run.filePath(QStringLiteral("Instagram/02-Launch.mp4")))}));
    // The sources stay where they were.
    EXPECT_EQ(read(movie.toLocalFile()), QStringLiteral("movie bytes"));
}

TEST_F(ContentPostingPackageTest, EveryRunGetsItsOwnFolderAndNumbersGrowPastTwoDigits)
{
    QList<QUrl> files;
    // The same name is written eleven times, giving eleven equal URLs to one file. Only the number
    // in front keeps the copies from colliding.
    for (int index = 0; index < 11; ++index)
        files.append(source(QStringLiteral("Same.png")));

    // Two calls with identical arguments and no revision: neither may reuse or overwrite the
    // other's folder.
    const QList<QUrl> first = ContentPostingPackage::prepare(files, {D::snapchat}, postID, std::nullopt, {}, root());
    const QList<QUrl> second = ContentPostingPackage::prepare(files, {D::snapchat}, postID, std::nullopt, {}, root());

    const QStringList runs = entries(QDir(root()).filePath(upper(postID)));
    ASSERT_EQ(runs.size(), 2);
    // "Draft" takes the place of the revision when the post has none.
    for (const QString& name : runs)
        EXPECT_TRUE(name.startsWith(QStringLiteral("Draft-"))) << name.toStdString();
    EXPECT_NE(first.first(), second.first());

    ASSERT_EQ(first.size(), 11);
    // The number is the position plus one, padded to two digits: index 0 gives 01, index 1 gives
    // 02 and index 9 gives 10.
    EXPECT_EQ(first[0].fileName(), QStringLiteral("01-Same.png"));
    EXPECT_EQ(first[1].fileName(), QStringLiteral("02-Same.png"));
    EXPECT_EQ(first[9].fileName(), QStringLiteral("10-Same.png"));
    EXPECT_EQ(first[10].fileName(), QStringLiteral("11-Same.png"));
    EXPECT_EQ(QFileInfo(first[0].toLocalFile()).dir().dirName(), QStringLiteral("Snapchat"));
    // An empty caption still produces a file; read() would fail the test if Caption.txt were
    // absent.
    EXPECT_EQ(read(QFileInfo(first[0].toLocalFile()).dir().filePath(QStringLiteral("Caption.txt"))), QString());
}

TEST_F(ContentPostingPackageTest, NothingIsCreatedWithoutDestinations)
{
    EXPECT_TRUE(ContentPostingPackage::prepare({source(QStringLiteral("A.mp4"))}, {}, postID, std::nullopt,
                                               QStringLiteral("Caption"), root())
                    .isEmpty());
    // Not even the root folder is made, although the source was valid.
    EXPECT_FALSE(QFileInfo::exists(root()));
}

TEST_F(ContentPostingPackageTest, CopiesStayInsideThePlatformFolder)
{
    // Backslashes and dots in a source's name cannot lead the copy anywhere else.
    const QUrl odd = source(QStringLiteral("..\\..\\escape.mp4"));
    const QList<QUrl> copies = ContentPostingPackage::prepare({odd}, {D::youtube}, postID, std::nullopt, {}, root());
    ASSERT_EQ(copies.size(), 1);
    // Each backslash became an underscore while the dots stayed. With the number in front, the
    // name is one ordinary path component and cannot mean a parent folder.
    EXPECT_EQ(copies.first().fileName(), QStringLiteral("01-.._.._escape.mp4"));
    const QString folder = QFileInfo(copies.first().toLocalFile()).absolutePath();
    EXPECT_EQ(QDir(folder).dirName(), QStringLiteral("YouTube"));
    EXPECT_TRUE(QFileInfo(copies.first().toLocalFile()).isFile());
}

TEST_F(ContentPostingPackageTest, AFailedStepRemovesTheWholeRun)
{
    const QUrl clip = source(QStringLiteral("Clip.mp4"));
    const QString postFolder = QDir(root()).filePath(upper(postID));

    // The second platform's source is gone.
    const QString missing = failureMessage([&] {
        // TikTok uses the existing clip; only YouTube is directed to a file that was never
        // created. The failure therefore concerns one platform, yet the other must not survive it.
        ContentPostingPackage::prepare({clip}, {D::tikTok, D::youtube}, postID, std::nullopt, {}, root(), {},
                                       {{QStringLiteral("youtube"), {QUrl::fromLocalFile(dir.filePath("Gone.mp4"))}}});
    });
    EXPECT_TRUE(missing.contains(QStringLiteral("Gone.mp4"))) << missing.toStdString();
    // The clean-up stops at the run folder. The post's folder stays, because it can hold other
    // runs.
    EXPECT_TRUE(QFileInfo(postFolder).isDir());
    EXPECT_TRUE(entries(postFolder).isEmpty());

    // The second platform's caption cannot be written.
    {
        // The limit of 4096 bytes lets the five-byte clip and TikTok's short caption through, but
        // not Facebook's 10000 characters. The enclosing block ends the limit before the rest of
        // the test writes files.
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.active());
        const QString failure = failureMessage([&] {
            ContentPostingPackage::prepare({clip}, {D::tikTok, D::facebook}, postID, std::nullopt,
                                           QStringLiteral("Short"), root(),
                                           {{QStringLiteral("facebook"), QString(10000, QLatin1Char('x'))}});
        });
        EXPECT_TRUE(failure.contains(QStringLiteral("Caption.txt"))) << failure.toStdString();
    }
    EXPECT_TRUE(entries(postFolder).isEmpty());
    // Removing the run must delete copies, never the source they came from.
    EXPECT_EQ(read(clip.toLocalFile()), QStringLiteral("media"));

    // A run folder that cannot be created is reported; what exists stays.
    const QString blocked = dir.filePath(QStringLiteral("Blocked"));
    // An ordinary file stands where the root folder should be, so no folder can be created beneath
    // it.
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Only the fact of a failure is checked here, not its wording.
    EXPECT_NE(failureMessage([&] {
                  ContentPostingPackage::prepare({clip}, {D::tikTok}, postID, std::nullopt, {}, blocked);
              }),
              QStringLiteral("<no failure>"));
    EXPECT_TRUE(QFileInfo(blocked).isFile());
}

TEST_F(ContentPostingPackageTest, RequestsGatherTheStoresFilesAndRunInTheBackground)
{
    FakeClock clock{QDateTime(QDate(2025, 3, 14), QTime(15, 0), QTimeZone::utc())};
    ContentStore store(QUrl::fromLocalFile(dir.filePath(QStringLiteral("plan.json"))), clock);
    const ContentCampaign campaign{.title = QStringLiteral("Spring single"), .notes = {}};
    store.saveCampaign(campaign);

    const ContentAttachment vertical = ContentAttachment::make(source(QStringLiteral("Vertical.mp4")));
    const ContentAttachment wide = ContentAttachment::make(source(QStringLiteral("Wide.mov")));
    ContentPost post{.campaignID = campaign.id, .title = QStringLiteral("Teaser"), .caption = QStringLiteral("Shared")};
    post.kind = ContentKind::video;
    // YouTube will use the wide variant and its own caption, TikTok the shared attachment and
    // caption. Facebook is a destination of the post that the request below leaves out.
    post.destinations = {D::tikTok, D::youtube, D::facebook};
    post.attachments = {vertical};
    post.videoVariants = QList<ContentAttachment>{wide};
    post.platformVideoIDs = QMap<QString, QUuid>{{QStringLiteral("youtube"), wide.id}};
    post.followCaption(false, D::youtube);
    post.setCaption(QStringLiteral("Full video"), D::youtube);
    store.savePost(post);
    // Read back from the store because the request's revision is compared with the saved one.
    const ContentPost saved = *store.post(post.id);

    const QString downloads = dir.filePath(QStringLiteral("Downloads"));
    const ContentPostingPackage::Request request =
        ContentPostingPackage::request(store, post.id, {D::youtube, D::tikTok}, downloads);
    EXPECT_EQ(request.root, QDir(downloads).filePath(QStringLiteral("Vellumtide Exports")));
    // This is the same list as YouTube's entry below, not the post's shared attachment, which is
    // the vertical clip.
    EXPECT_EQ(request.files, QList<QUrl>{*wide.resolvedURL()});
    EXPECT_EQ(request.destinations, (QList<D>{D::youtube, D::tikTok}));
    EXPECT_EQ(request.postID, post.id);
    EXPECT_EQ(request.revision, saved.revision);
    EXPECT_EQ(request.caption, QStringLiteral("Shared"));
    // There is an entry for each requested platform, even for TikTok, which simply follows the
    // shared caption. Facebook was not requested and has none.
    EXPECT_EQ(request.platformCaptions, (QMap<QString, QString>{{QStringLiteral("youtube"), QStringLiteral("Full video")},
                                                                {QStringLiteral("tikTok"), QStringLiteral("Shared")}}));
    EXPECT_EQ(request.platformFiles, (QMap<QString, QList<QUrl>>{{QStringLiteral("youtube"), {*wide.resolvedURL()}},
                                                                 {QStringLiteral("tikTok"), {*vertical.resolvedURL()}}}));
    // Snapchat is not a destination of this post. The refusal carries the same text as the store's
    // own, and it comes while the request is gathered, before a folder is written.
    EXPECT_EQ(failureMessage<ContentError>([&] { ContentPostingPackage::request(store, post.id, {D::snapchat}, downloads); }),
              QStringLiteral("Choose one or more of this post's destinations before preparing publishers."));
    EXPECT_EQ(ContentPostingPackage::exportsRoot(), QDir(AppPaths::downloads()).filePath(QStringLiteral("Vellumtide Exports")));

    // Blocks the test but keeps an event loop running, which the coroutine needs in order to
    // resume on this thread.
    const BackgroundRun run = QCoro::waitFor(runInBackground(request));
    EXPECT_TRUE(run.failure.isEmpty()) << run.failure.toStdString();
    EXPECT_TRUE(run.resumedOnCallerThread);
    ASSERT_EQ(run.copies.size(), 2);
    // Climbs two levels from a copy: first to the platform folder, then to the run folder.
    const QString runFolder = QFileInfo(QFileInfo(run.copies[0].toLocalFile()).absolutePath()).absolutePath();
    EXPECT_EQ(QFileInfo(runFolder).absolutePath(), QDir(request.root).filePath(upper(post.id)));
    EXPECT_TRUE(QFileInfo(runFolder).fileName().startsWith(upper(*saved.revision) + QLatin1Char('-')));
    EXPECT_EQ(run.copies[0].toLocalFile(), QDir(runFolder).filePath(QStringLiteral("YouTube/01-Wide.mov")));
    EXPECT_EQ(run.copies[1].toLocalFile(), QDir(runFolder).filePath(QStringLiteral("TikTok/01-Vertical.mp4")));
    EXPECT_EQ(read(QDir(runFolder).filePath(QStringLiteral("YouTube/Caption.txt"))), QStringLiteral("Full video"));

    // A failure on the worker comes back to the caller, and the run is removed.
    ContentPostingPackage::Request broken = request;
    // YouTube is requested first and its files are intact, so the failure comes from the second
    // platform.
    broken.platformFiles[QStringLiteral("tikTok")] = {QUrl::fromLocalFile(dir.filePath(QStringLiteral("Gone.mp4")))};
    const BackgroundRun failed = QCoro::waitFor(runInBackground(broken));
    EXPECT_TRUE(failed.failure.contains(QStringLiteral("Gone.mp4"))) << failed.failure.toStdString();
    // The exception left the co_await before the assignment, so the list kept its empty initial
    // value.
    EXPECT_TRUE(failed.copies.isEmpty());
    // The one folder left belongs to the earlier successful run.
    EXPECT_EQ(entries(QDir(request.root).filePath(upper(post.id))).size(), 1);
}
