/*
 * Looks up which files belong to one chosen file and checks their names and order, or the failure
 * text. Each test fills a new folder through folderWith and asks MediaImportStorage::sourceFiles
 * about a single name in it. For a RED clip the answer is its numbered segments followed by the
 * sidecars; for other media it is the file alone. The numbering cases also go through REDDecoder
 * on the same folder, so a rule changed on one side alone makes a case fail.
 */
#include "ImportTestSupport.h"

#include "import/MediaImportError.h"
#include "import/MediaImportStorage.h"

#include "red/REDDecoder.h"

#include "model/REDMediaError.h"

#include "support/FailureMessage.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

using ImportTest::writeFile;

namespace {

// Importer and decoder refuse the same clip with different advice, so each text is kept apart and
// matched whole. A change to either message has to be made here too.
const QString importGap =
    QStringLiteral("This RED clip has missing segments. Import the complete clip beginning with _001.R3D.");
const QString decoderGap =
    QStringLiteral("This RED clip has missing segments. Relink the complete .RDC folder, beginning with _001.R3D.");

class SourceFiles : public ::testing::Test {
protected:
    // A fresh folder holding a non-empty file for each name (an empty one for names in `empty`).
    QString folderWith(const QStringList& names, const QStringList& empty = {})
    {
        // The counter goes up first, so the folders of a test are clip1, clip2 and so on. Files
        // from one call therefore never join the set of another.
        const QString folder = m_root.filePath(QStringLiteral("clip%1").arg(++m_folders));
        QDir().mkpath(folder);
        for (const QString& name : names)
            writeFile(QDir(folder).filePath(name), empty.contains(name) ? QByteArray() : QByteArrayLiteral("bytes"));
        return folder;
    }

    static QList<QUrl> files(const QString& folder, const QString& chosen)
    {
        return MediaImportStorage::sourceFiles(QUrl::fromLocalFile(QDir(folder).filePath(chosen)));
    }

    static QString failure(const QString& folder, const QString& chosen)
    {
        return failureMessage([&] { files(folder, chosen); });
    }

    static QStringList names(const QList<QUrl>& urls)
    {
        // Drops the folders but keeps the order, so comparing the result checks the sequence of a
        // set and not where its files lie.
        QStringList result;
        for (const QUrl& url : urls)
            result.append(QFileInfo(url.toLocalFile()).fileName());
        return result;
    }

    // A new fixture is built for each test, so the root folder and the counter start afresh.
    ImportTest::Folder m_root;
    int m_folders = 0;
};

} // namespace

// One numbering rule for importing and for decoding: each case goes through both.
TEST_F(SourceFiles, RedSegmentNumberingIsSharedWithTheDecoder)
{
    const QString clip = QStringLiteral("A001_C003_0101XY");
    struct Case {
        const char* what;
        QStringList files;
        QString chosen;
        QStringList segments; // empty: the clip is refused
    };
    const QStringList three = {clip + "_001.R3D", clip + "_002.R3D", clip + "_003.R3D"};
    // A suffix is a segment number when exactly three characters after the underscore read as a
    // number: _01 and _0001 stand alone even beside _002, while _+02 reads as 2 and follows _001.
    // The numbers must then run from 1 without a hole or a repeat, so 000 to 002 is refused
    // although 001 is present. The repeated number relies on a file system that tells .R3D from
    // .r3d.
    const Case cases[] = {
        {"first of three", three, clip + "_001.R3D", three},
        {"middle of three", three, clip + "_002.R3D", three},
        {"gap", {clip + "_001.R3D", clip + "_003.R3D"}, clip + "_001.R3D", {}},
        {"starts at 000", {clip + "_000.R3D", clip + "_001.R3D", clip + "_002.R3D"}, clip + "_001.R3D", {}},
        {"no 001", {clip + "_002.R3D", clip + "_003.R3D"}, clip + "_002.R3D", {}},
        {"a repeated number", {clip + "_001.R3D", clip + "_001.r3d"}, clip + "_001.R3D", {}},
        {"two-character suffix", {clip + "_01.R3D", clip + "_002.R3D"}, clip + "_01.R3D", {clip + "_01.R3D"}},
        {"four-character suffix", {clip + "_0001.R3D", clip + "_002.R3D"}, clip + "_0001.R3D", {clip + "_0001.R3D"}},
        {"letters", {clip + "_abc.R3D", clip + "_002.R3D"}, clip + "_abc.R3D", {clip + "_abc.R3D"}},
        {"no underscore", {"CLIP.R3D", "CLIP_002.R3D"}, "CLIP.R3D", {"CLIP.R3D"}},
        {"a signed number", {"Z_001.R3D", "Z_+02.R3D"}, "Z_+02.R3D", {"Z_001.R3D", "Z_+02.R3D"}},
        {"the prefix is case-sensitive", {clip + "_001.R3D", "a001_C003_0101XY_002.R3D"}, clip + "_001.R3D", {clip + "_001.R3D"}},
        {"other extensions are no segments", {clip + "_001.R3D", clip + "_002.mov", clip + "_002.R3D.bak"}, clip + "_001.R3D",
         {clip + "_001.R3D"}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        const QString folder = folderWith(item.files);
        const QUrl chosen = QUrl::fromLocalFile(QDir(folder).filePath(item.chosen));
        if (item.segments.isEmpty()) {
            EXPECT_EQ(failure(folder, item.chosen), importGap);
            // Folder and chosen file are the same as for the importer; just the wording and the
            // error type may differ.
            EXPECT_EQ(failureMessage<REDMediaError>([&] { REDDecoder::sourceSegments(chosen); }), decoderGap);
        } else {
            EXPECT_EQ(names(files(folder, item.chosen)), item.segments);
            EXPECT_EQ(names(REDDecoder::sourceSegments(chosen)), item.segments);
        }
    }
}

TEST_F(SourceFiles, SidecarsFollowTheSegmentsMatchedInAnyCase)
{
    const QString clip = QStringLiteral("A001_C003_0101XY");
    // The segments are created as 003, 002, 001, so their sorted order below cannot come from
    // creation. Eight files go in and five come out: _004.RMD has no segment of its number,
    // .RMD.bak has another extension and other.RMD another stem. The .rtn file belongs to the clip
    // by its unnumbered prefix, in lower case.
    const QString folder = folderWith({clip + "_003.R3D", clip + "_001.RMD", clip + "_002.R3D", clip + "_001.R3D",
                                       "a001_c003_0101xy.rtn", clip + "_004.RMD", clip + "_001.RMD.bak", "other.RMD"});
    for (const QString& chosen : {clip + "_001.R3D", clip + "_002.R3D"}) {
        SCOPED_TRACE(chosen.toStdString());
        const QStringList set = names(files(folder, chosen));
        ASSERT_EQ(set.size(), 5);
        EXPECT_EQ(set.mid(0, 3), (QStringList{clip + "_001.R3D", clip + "_002.R3D", clip + "_003.R3D"}));
        // The sidecars come in listing order: compare them as a set.
        const QStringList sidecars = set.mid(3);
        EXPECT_EQ(QSet<QString>(sidecars.cbegin(), sidecars.cend()), (QSet<QString>{clip + "_001.RMD", "a001_c003_0101xy.rtn"}));
    }

    // An unnumbered clip takes sidecars of its whole stem.
    const QString single = folderWith({"CLIP.R3D", "CLIP.RTN", "clip.rmd", "CLIP.mov", "CLIP2.RMD"});
    // CLIP.mov shares the stem but is no sidecar, and CLIP2.RMD merely begins with it, so three of
    // the five files remain.
    const QStringList set = names(files(single, "CLIP.R3D"));
    ASSERT_EQ(set.size(), 3);
    EXPECT_EQ(set.first(), QStringLiteral("CLIP.R3D"));
    EXPECT_EQ(QSet<QString>(set.cbegin() + 1, set.cend()), (QSet<QString>{"CLIP.RTN", "clip.rmd"}));
}

TEST_F(SourceFiles, EveryFileOfTheSetMustHoldBytes)
{
    const QString clip = QStringLiteral("A001_C003_0101XY");
    // The empty file is a sidecar and the chosen file is _002.R3D, which shows that the check
    // covers the whole set and not just the choice.
    const QString folder = folderWith({clip + "_001.R3D", clip + "_002.R3D", clip + "_001.RMD"}, {clip + "_001.RMD"});
    EXPECT_EQ(failure(folder, clip + "_002.R3D"),
              clip + "_001.RMD is missing or empty. Wait for the transfer to finish before importing.");

    const QString segmentFolder = folderWith({"X_001.R3D"});
    // A folder with a segment's name still counts as segment 2 and is then refused. Skipping it
    // would let the clip pass as a complete one of a single segment.
    QDir(segmentFolder).mkdir("X_002.R3D");
    EXPECT_EQ(failure(segmentFolder, "X_001.R3D"), "X_002.R3D is missing or empty. Wait for the transfer to finish before importing.");

    const QString plain = folderWith({"interview.mov"}, {"interview.mov"});
    EXPECT_EQ(failure(plain, "interview.mov"), "interview.mov is missing or empty. Wait for the transfer to finish before importing.");
    EXPECT_EQ(failure(plain, "gone.mov"), "gone.mov is missing or empty. Wait for the transfer to finish before importing.");
    // An empty name leaves the folder's own path as the choice, so the expected text is the one
    // for choosing clip3 by name in its parent.
    EXPECT_EQ(failure(plain, QString()), failure(QFileInfo(plain).path(), QFileInfo(plain).fileName())); // a folder

    EXPECT_EQ(failureMessage<MediaImportError>(
                  [] { MediaImportStorage::sourceFiles(QUrl(QStringLiteral("https://example.com/interview.mov"))); }),
              QStringLiteral("Choose a local media file."));
}

TEST_F(SourceFiles, OtherMediaIsTheFileAloneWithLinksResolved)
{
    // interview.RMD has a matching stem but must stay out, because sidecars are gathered for RED
    // clips alone.
    const QString folder = folderWith({"interview.mov", "interview.RMD"});
    EXPECT_EQ(files(folder, "interview.mov"), QList<QUrl>{QUrl::fromLocalFile(QDir(folder).filePath("interview.mov"))});

    // A link is replaced by its target, whose name and folder count from then on.
    const QString red = folderWith({"X_001.R3D", "X_002.R3D", "X_001.RMD"});
    const QString links = folderWith({});
    // picked.R3D has no number, and its folder holds no other segment. The clip can be found only
    // if the link is resolved to X_002.R3D before the numbering is read.
    ASSERT_TRUE(QFile::link(QDir(red).filePath("X_002.R3D"), QDir(links).filePath("picked.R3D")));
    ASSERT_TRUE(QFile::link(QDir(folder).filePath("interview.mov"), QDir(links).filePath("take.mov")));
    EXPECT_EQ(files(links, "take.mov"), QList<QUrl>{QUrl::fromLocalFile(QDir(folder).filePath("interview.mov"))});
    const QList<QUrl> set = files(links, "picked.R3D");
    EXPECT_EQ(names(set), (QStringList{"X_001.R3D", "X_002.R3D", "X_001.RMD"}));
    // names() has dropped the folders, so this line shows that the set comes from the target's
    // folder and not from the link's.
    EXPECT_EQ(QFileInfo(set.first().toLocalFile()).path(), red);
}
