/*
 * Checks how REDDecoder::sourceSegments turns one chosen file into the ordered segment files of
 * its clip, or refuses it with a REDMediaError. Each test fills folders with files of three bytes
 * or none, asks for the segments of one of them and compares the returned URLs or the message
 * text. The files hold no RED data, so the rules checked here rest on names, file sizes and folder
 * listings. Paths are built on the canonical temporary directory, because results are compared as
 * exact URLs.
 */
#include "NativeREDTestSupport.h"

#include "red/REDDecoder.h"

#include "model/REDMediaError.h"

#include "support/FailureMessage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using NativeREDTest::writeFile;

namespace {

// The four refusals are compared as whole strings, so a new wording in the decoder has to be
// repeated here.
const QString notR3D = QStringLiteral("Choose an original .R3D camera file.");
const QString missingFile = QStringLiteral("The original RED file is missing or empty. Relink it before decoding.");
const QString missingSegments =
    QStringLiteral("This RED clip has missing segments. Relink the complete .RDC folder, beginning with _001.R3D.");
// Used when another segment of the clip is at fault; missingFile is for the chosen file itself.
const QString emptySegment = QStringLiteral("A RED clip segment is missing or empty.");

// gtest builds a new object for each test, so the folder counter starts at 0 again and the
// temporary directory goes away with the test.
class REDDecoderTest : public ::testing::Test {
protected:
    // A fresh folder holding a non-empty file for each name (an empty one for names in `empty`).
    QString folderWith(const QStringList& names, const QStringList& empty = {})
    {
        // The counter keeps the folders of one test apart: clip1.RDC, then clip2.RDC. The folder
        // comes into being with its first file, so an empty list of names gives a path that does
        // not exist yet.
        const QString folder = QDir(root()).filePath(QStringLiteral("clip%1.RDC").arg(++m_folders));
        for (const QString& name : names)
            writeFile(QDir(folder).filePath(name), empty.contains(name) ? QByteArray() : QByteArrayLiteral("r3d"));
        return folder;
    }

    // Where the temporary path itself runs through a symbolic link, the resolved paths from the
    // decoder would not equal URLs built from the plain path.
    QString root() const { return QFileInfo(m_dir.path()).canonicalFilePath(); }

    static QList<QUrl> segments(const QString& folder, const QString& chosen)
    {
        return REDDecoder::sourceSegments(QUrl::fromLocalFile(QDir(folder).filePath(chosen)));
    }

    static QString failure(const QString& folder, const QString& chosen)
    {
        return failureMessage<REDMediaError>([&] { segments(folder, chosen); });
    }

    // Keeps the order of `names`, so comparing with this list checks the order of the segments as
    // well as the set.
    static QList<QUrl> urls(const QString& folder, const QStringList& names)
    {
        QList<QUrl> result;
        for (const QString& name : names)
            result.append(QUrl::fromLocalFile(QDir(folder).filePath(name)));
        return result;
    }

    QTemporaryDir m_dir;
    int m_folders = 0;
};

TEST_F(REDDecoderTest, NamesWithoutAThreeCharacterNumberAreClipsOfTheirOwn)
{
    // Each name misses the number in its own way: no underscore, one digit, three letters, nothing
    // after the underscore, four digits, and a letter between digits.
    const QStringList names = {QStringLiteral("clip.R3D"),          QStringLiteral("A001_C002_0101AB_1.R3D"),
                               QStringLiteral("A001_C002_0101AB_abc.R3D"), QStringLiteral("X_.R3D"),
                               QStringLiteral("X_0001.R3D"),        QStringLiteral("X_1a2.r3d")};
    // Neighbours that would complete or break a numbered clip change nothing.
    const QString folder = folderWith(names + QStringList{QStringLiteral("X_002.R3D")});
    // X_002.R3D has no first segment beside it, so a name wrongly counted into the X_ clip would
    // not come back as a list of one.
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(segments(folder, name), urls(folder, {name}));
    }
}

TEST_F(REDDecoderTest, AnySegmentGivesTheWholeClipInOrder)
{
    // Written as 003, 001, 002, so the expected order cannot come from the order of creation.
    // Counting one of the 004 names would add a fourth segment.
    const QString folder = folderWith({QStringLiteral("X_003.R3D"), QStringLiteral("X_001.R3D"), QStringLiteral("X_002.R3D"),
                                       // not segments of X_
                                       QStringLiteral("X_004.mov"), QStringLiteral("X_0004.R3D"), QStringLiteral("X_001.R3D.bak"),
                                       QStringLiteral("XX_004.R3D"), QStringLiteral("X_.R3D")});
    const QList<QUrl> expected = urls(folder, {"X_001.R3D", "X_002.R3D", "X_003.R3D"});
    // The chosen file decides which clip is meant, not where the list begins.
    for (const char* chosen : {"X_001.R3D", "X_002.R3D", "X_003.R3D"}) {
        SCOPED_TRACE(chosen);
        EXPECT_EQ(segments(folder, chosen), expected);
    }

    // A single first segment is a complete clip; a lower-case extension is an R3D file too.
    const QString single = folderWith({QStringLiteral("Y_001.r3d")});
    EXPECT_EQ(segments(single, "Y_001.r3d"), urls(single, {"Y_001.r3d"}));

    // A number may carry a sign: "+02" is segment 2.
    const QString signed_ = folderWith({QStringLiteral("Z_001.R3D"), QStringLiteral("Z_+02.R3D")});
    // The sign takes one of the three characters. Order follows the number and not the text: '+'
    // sorts before '0', yet Z_+02.R3D comes second.
    EXPECT_EQ(segments(signed_, "Z_001.R3D"), urls(signed_, {"Z_001.R3D", "Z_+02.R3D"}));
}

TEST_F(REDDecoderTest, IncompleteNumberingIsRefused)
{
    struct Case {
        const char* what;
        QStringList names;
        QString chosen;
    };
    // The numbers of a clip have to run 1, 2, 3 without gap or repeat. The repeat row gives 1, 1,
    // 2 and needs a file system that tells .r3d from .R3D; the negative row gives -1 and 1; in the
    // Y_ row the 001 of X_ does not count for Y_.
    const Case cases[] = {
        {"gap, first chosen", {"X_001.R3D", "X_003.R3D"}, "X_001.R3D"},
        {"gap, last chosen", {"X_001.R3D", "X_003.R3D"}, "X_003.R3D"},
        {"starts at 002", {"X_002.R3D", "X_003.R3D"}, "X_002.R3D"},
        {"only 002", {"X_002.R3D"}, "X_002.R3D"},
        {"case-sensitive repeat", {"X_001.r3d", "X_001.R3D", "X_002.R3D"}, "X_002.R3D"},
        {"own clip starts at 002", {"X_001.R3D", "Y_002.R3D"}, "Y_002.R3D"},
        {"negative number", {"X_001.R3D", "X_-01.R3D"}, "X_-01.R3D"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(failure(folderWith(test.names), test.chosen), missingSegments);
    }
    // The other clip of the last-but-one folder is fine on its own.
    const QString mixed = folderWith({"X_001.R3D", "Y_002.R3D"});
    EXPECT_EQ(segments(mixed, "X_001.R3D"), urls(mixed, {"X_001.R3D"}));
}

TEST_F(REDDecoderTest, MissingEmptyAndForeignFilesAreRefused)
{
    const QString folder = folderWith({"X_001.R3D", "X_002.R3D", "clip.mov", "E_001.R3D"}, {"X_002.R3D", "E_001.R3D"});
    // The chosen file is sound here; the zero-byte second segment makes the clip fail.
    EXPECT_EQ(failure(folder, "X_001.R3D"), emptySegment);
    EXPECT_EQ(failure(folder, "X_002.R3D"), missingFile); // the chosen file is checked first
    EXPECT_EQ(failure(folder, "E_001.R3D"), missingFile);
    EXPECT_EQ(failure(folder, "gone.R3D"), missingFile);
    // clip.mov exists and is not empty, so the refusal comes from its extension.
    EXPECT_EQ(failure(folder, "clip.mov"), notR3D);
    // The name would fit, but the URL is not a local file.
    EXPECT_EQ(failureMessage<REDMediaError>([] { REDDecoder::sourceSegments(QUrl("https://example.com/X_001.R3D")); }),
              notR3D);

    // A folder named like a segment is not a file.
    const QString withFolder = folderWith({"X_001.R3D"});
    // A directory exists and can report a size above zero, so a test of those two alone would
    // accept it as a segment.
    QDir(withFolder).mkdir("X_002.R3D");
    EXPECT_EQ(failure(withFolder, "X_001.R3D"), emptySegment);
    EXPECT_EQ(failure(withFolder, "X_002.R3D"), missingFile);
}

TEST_F(REDDecoderTest, SymbolicLinksAreResolvedToTheRealFolder)
{
    const QString real = folderWith({"X_001.R3D", "X_002.R3D"});
    const QList<QUrl> expected = urls(real, {"X_001.R3D", "X_002.R3D"});

    // A linked folder lists the real one.
    const QString linkedFolder = QDir(root()).filePath("linked.RDC");
    ASSERT_TRUE(QFile::link(real, linkedFolder));
    EXPECT_EQ(segments(linkedFolder, "X_002.R3D"), expected);

    // A linked file elsewhere finds its target's clip, by the target's name.
    const QString elsewhere = folderWith({});
    // folderWith wrote no file, so the folder has to be made before a link can be put in it.
    QDir().mkpath(elsewhere);
    // picked.R3D has no number and would count as a clip of its own if the link's name were used,
    // giving one URL instead of two.
    const QString link = QDir(elsewhere).filePath("picked.R3D");
    ASSERT_TRUE(QFile::link(QDir(real).filePath("X_002.R3D"), link));
    EXPECT_EQ(REDDecoder::sourceSegments(QUrl::fromLocalFile(link)), expected);

    // A dangling link is a missing file.
    const QString dangling = QDir(elsewhere).filePath("gone.R3D");
    // A link can be made to a target that does not exist, so the directory entry is there while
    // the file behind it is not.
    ASSERT_TRUE(QFile::link(QDir(real).filePath("X_009.R3D"), dangling));
    EXPECT_EQ(failureMessage<REDMediaError>([&] { REDDecoder::sourceSegments(QUrl::fromLocalFile(dangling)); }),
              missingFile);
}

} // namespace
