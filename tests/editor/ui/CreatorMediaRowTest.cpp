/*
 * Runs a media row against files in a temporary folder and checks its labels and buttons before
 * and after the row has looked at its file. The look-up finishes later, so each test waits on
 * checked() before it reads a result. One test runs over a table of present, empty and missing
 * files; the other swaps the path on a living row. Button clicks are seen through a counter and a
 * fake desktop that records what it was asked to reveal.
 */
#include "editor/ui/CreatorMediaRow.h"

#include "base/DesktopServices.h"

#include "support/EventLoopWait.h"
#include "support/ScreenGrab.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Empty is kept apart from missing: a file of 0 bytes exists, so it shows a size and can be
// revealed.
enum class File { bytes, empty, missing };

// The name becomes the suffix of the generated test name, so it must be unique and hold only
// letters, digits and underscores.
struct RowCase {
    const char* name;
    File file;
    bool managed;
    const char* storage;
};

class CreatorMediaRowTest : public testing::TestWithParam<RowCase> {
protected:
    // The QFile closes when it leaves scope on return, so all bytes are on disk before a row gets
    // the path.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(folder.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir folder;
    // Shared with the row; the test keeps its own hold so that it can read revealed() after the
    // click.
    std::shared_ptr<FakeDesktopServices> desktop = std::make_shared<FakeDesktopServices>();
};

TEST_P(CreatorMediaRowTest, ShowsStorageAndTheFilesSizeOrThatItIsMissing)
{
    const RowCase& c = GetParam();
    VideoMediaReference source;
    // Nothing creates gone.mov, so the path is well formed but names no file.
    source.path = c.file == File::missing ? QDir(folder.path()).filePath("gone.mov")
                                          : write("clip.mov", c.file == File::bytes ? QByteArray(2500, 'x') : QByteArray());
    // Only this folder separates a managed copy from a referenced file. The managed case also has
    // its file missing, so the storage text must not depend on the file being there.
    if (c.managed)
        source.managedCopyFolder = folder.path();
    int relinks = 0;
    CreatorMediaRow row(source, [&] { ++relinks; }, desktop);
    row.resize(560, row.sizeHint().height());
    row.show();

    // Read before any wait: once events run, the result may replace this text.
    EXPECT_EQ(row.detailsLabel()->text(), CreatorMediaRow::checking());
    EXPECT_TRUE(row.revealButton()->isEnabled()) << "until the check ends";
    ASSERT_TRUE(waitUntil([&] { return row.checked(); }));

    EXPECT_EQ(row.nameLabel()->text(), source.name());
    EXPECT_EQ(row.storageLabel()->text(), QString::fromUtf8(c.storage));
    EXPECT_EQ(row.pathLabel()->text(), source.path);
    const bool missing = c.file == File::missing;
    EXPECT_EQ(row.missing(), missing);
    // 2500 bytes or 0 go through the row's own sizeText, so the test fixes the number and leaves
    // the wording to the class.
    EXPECT_EQ(row.detailsLabel()->text(), missing ? CreatorMediaRow::missingText()
                                                  : CreatorMediaRow::sizeText(c.file == File::bytes ? 2500 : 0));
    EXPECT_EQ(row.revealButton()->isEnabled(), !missing);
    EXPECT_TRUE(row.relinkButton()->isEnabled());

    QTest::mouseClick(row.relinkButton(), Qt::LeftButton);
    EXPECT_EQ(relinks, 1);
    if (!missing) {
        QTest::mouseClick(row.revealButton(), Qt::LeftButton);
        // The outer list has one entry per request and the inner one the files of that request:
        // one click, one file.
        EXPECT_EQ(desktop->revealed(), QList<QList<QUrl>>{{QUrl::fromLocalFile(source.path)}});
        QTest::qWait(20); // lets the reveal's answer arrive before the fake goes
    }
    saveScreen(row);
}

INSTANTIATE_TEST_SUITE_P(CreatorMediaRow, CreatorMediaRowTest,
                         testing::Values(RowCase{"Referenced", File::bytes, false, "Referenced in place"},
                                         RowCase{"EmptyFileIsNotMissing", File::empty, false, "Referenced in place"},
                                         RowCase{"MissingManagedCopy", File::missing, true, "App-managed local copy"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CreatorMediaRow, ANewPathChecksAgain)
{
    QTemporaryDir folder;
    VideoMediaReference source;
    source.path = QDir(folder.path()).filePath("gone.mov");
    // No button is pressed here, so the relink callback and the desktop stay empty.
    CreatorMediaRow row(source, {}, {});
    ASSERT_TRUE(waitUntil([&] { return row.checked(); }));
    ASSERT_TRUE(row.missing());

    QFile file(QDir(folder.path()).filePath("found.mov"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1234");
    // Closing writes out the buffered bytes before setSource starts a new check on this path.
    file.close();
    source.path = file.fileName();
    row.setSource(source);
    EXPECT_EQ(row.detailsLabel()->text(), CreatorMediaRow::checking());
    ASSERT_TRUE(waitUntil([&] { return row.checked(); }));
    EXPECT_FALSE(row.missing());
    EXPECT_EQ(row.nameLabel()->text(), "found.mov");

    row.setSource(source); // the same path: nothing to check
    // Asserted without waiting: a restarted check would show here as not yet checked.
    EXPECT_TRUE(row.checked());
}

} // namespace
