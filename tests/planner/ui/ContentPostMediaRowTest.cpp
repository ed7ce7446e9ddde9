/*
 * Shows a real media row on screen for files written into a temporary folder, and checks what a
 * user would see and could press. A test makes a file, wraps it in an attachment and hands it to
 * show(), which returns the exposed row. The thumbnail is loaded while the event loop runs, so a
 * test that expects a load waits on finished() before it reads the picture. Opening and revealing
 * end in a fake desktop shared by row and fixture, whose records the tests compare.
 */
#include "planner/ui/ContentPostMediaRow.h"

#include "planner/ui/PlannerLabels.h"

#include "ui/DisclosureGroup.h"

#include "base/DesktopServices.h"

#include "support/MediaFixtures.h"
#include "support/ScreenGrab.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class ContentPostMediaRowView : public ::testing::Test {
protected:
    // The content is PNG whatever suffix the name carries. A failed save is recorded here, but the
    // path is returned all the same.
    QString picture(const QString& name, QSize size = {160, 90})
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(168, 85, 247));
        const QString file = QDir(dir.path()).filePath(name);
        EXPECT_TRUE(image.save(file, "PNG"));
        return file;
    }

    ContentAttachment attach(const QString& file) { return ContentAttachment::make(QUrl::fromLocalFile(file)); }

    // The caller owns the row. It is a local of the test, so it is gone before the fixture removes
    // the folder.
    std::unique_ptr<ContentPostMediaRow> show(const ContentAttachment& file, const QString& title)
    {
        auto row = std::make_unique<ContentPostMediaRow>(file, title, desktop);
        row->resize(560, 120);
        row->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(row.get()));
        return row;
    }

    // Runs the event loop until the load has ended, in success or failure. False means Qt's
    // default wait ran out, which is why callers assert on it before they look at the thumbnail.
    static bool finished(const ContentPostMediaRow& row)
    {
        return QTest::qWaitFor([&] { return row.thumbnailFinished(); });
    }

    QTemporaryDir dir;
    // Shared so that the fixture can still read the recorded calls after handing the same object
    // to each row.
    std::shared_ptr<FakeDesktopServices> desktop = std::make_shared<FakeDesktopServices>();
};

TEST_F(ContentPostMediaRowView, APictureShowsItsThumbnailAndOpensThroughTheDesktop)
{
    const QString file = picture(QStringLiteral("Cover.png"));
    // The title holds markup on purpose: it must come back letter for letter in the accessible
    // name, and the label must not render it as rich text.
    auto row = show(attach(file), QStringLiteral("Cover <b>art</b>"));
    EXPECT_EQ(row->tile()->size(), QSize(112, 76));
    EXPECT_EQ(row->tile()->accessibleName(), QStringLiteral("Preview Cover <b>art</b>"));
    EXPECT_EQ(row->titleLabel()->textFormat(), Qt::PlainText);

    ASSERT_TRUE(finished(*row));
    ASSERT_TRUE(row->thumbnail());
    EXPECT_EQ(row->thumbnail()->size(), QSize(160, 90));
    // isVisibleTo() asks about the label relative to the row, so the answer does not depend on
    // whether the window itself is on screen.
    EXPECT_FALSE(row->unavailableLabel()->isVisibleTo(row.get()));
    EXPECT_FALSE(row->missingLabel()->isVisibleTo(row.get()));
    EXPECT_EQ(row->revealButton()->text(), QStringLiteral("Show in file manager"));

    QTest::mouseClick(row->tile(), Qt::LeftButton);
    QTest::mouseClick(row->previewButton(), Qt::LeftButton);
    QTest::mouseClick(row->revealButton(), Qt::LeftButton);
    // The tile and the preview button each open the file, hence the same URL twice. Revealing is
    // recorded apart, as one call with a list of one URL.
    EXPECT_EQ(desktop->opened(), (QList<QUrl>{QUrl::fromLocalFile(file), QUrl::fromLocalFile(file)}));
    EXPECT_EQ(desktop->revealed(), (QList<QList<QUrl>>{{QUrl::fromLocalFile(file)}}));

    // The file's name waits in the collapsed details.
    EXPECT_EQ(row->details()->header()->text(), QStringLiteral("File details"));
    EXPECT_FALSE(row->details()->isExpanded());
    QTest::mouseClick(row->details()->header(), Qt::LeftButton);
    EXPECT_TRUE(row->details()->isExpanded());
    saveScreen(*row);
    QTest::qWait(0);
}

TEST_F(ContentPostMediaRowView, AFileThatDoesNotDecodeStillPreviews)
{
    const QString file = QDir(dir.path()).filePath(QStringLiteral("broken.MOV"));
    QFile junk(file);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // Plain text under a movie suffix makes the load end in failure, which has to count as
    // finished too.
    junk.write("not a movie");
    junk.close();
    auto row = show(attach(file), QStringLiteral("Broken take"));
    ASSERT_TRUE(finished(*row));
    EXPECT_FALSE(row->thumbnail());
    EXPECT_TRUE(row->unavailableLabel()->isVisibleTo(row.get()));
    EXPECT_EQ(row->unavailableLabel()->text(), QStringLiteral("Thumbnail unavailable — open Preview to check the file."));
    QTest::mouseClick(row->previewButton(), Qt::LeftButton);
    EXPECT_EQ(desktop->opened(), QList<QUrl>{QUrl::fromLocalFile(file)});
    saveScreen(*row, QStringLiteral("undecodable"));
    QTest::qWait(0);
}

TEST_F(ContentPostMediaRowView, UnavailableMediaShowsWhyInsteadOfTheButtons)
{
    // This file stays on disk, so the reason alone has to make the media unavailable.
    ContentAttachment withReason = attach(picture(QStringLiteral("Gone.png")));
    withReason.unavailableReason = QStringLiteral("Gone.png was moved to the Trash.");
    ContentAttachment missing = attach(picture(QStringLiteral("Lost.png")));
    // Removed after the attachment was made: the attachment itself carries no reason, and the row
    // has to notice the absence.
    ASSERT_TRUE(QFile::remove(QDir(dir.path()).filePath(QStringLiteral("Lost.png"))));
    struct Case {
        ContentAttachment file;
        QString notice;
    };
    // A stored reason is shown word for word; without one the row falls back to its general
    // sentence.
    const Case cases[] = {{withReason, *withReason.unavailableReason},
                          {missing, QStringLiteral("Media missing. Attach a replacement before posting.")}};
    for (const Case& c : cases) {
        auto row = show(c.file, QStringLiteral("Cover"));
        EXPECT_TRUE(row->thumbnailFinished());
        EXPECT_TRUE(row->missingLabel()->isVisibleTo(row.get()));
        EXPECT_EQ(row->missingLabel()->text(), c.notice);
        EXPECT_FALSE(row->previewButton()->isVisibleTo(row.get()));
        EXPECT_FALSE(row->revealButton()->isVisibleTo(row.get()));
        EXPECT_FALSE(row->unavailableLabel()->isVisibleTo(row.get()));
        EXPECT_FALSE(row->tile()->isEnabled());
        saveScreen(*row, QStringLiteral("missing"));
    }
}

TEST_F(ContentPostMediaRowView, SymbolsFollowTheExtensionInAnyCase)
{
    struct Case {
        QString name;
        bool available;
        QString symbol;
    };
    // Availability wins over the extension: "clip.mov" is a film when present and a warning
    // triangle when not. An extension that is no movie, such as pdf, gets the photo.
    const Case cases[] = {
        {"clip.MOV", true, "film"},   {"clip.mp4", true, "film"},
        {"cover.JPG", true, "photo"}, {"notes.pdf", true, "photo"},
        {"clip.mov", false, "exclamationmark.triangle"},
    };
    for (const Case& c : cases) {
        ContentAttachment file;
        file.name = c.name;
        EXPECT_EQ(ContentPostMediaRow::symbolName(file, c.available), c.symbol) << c.name.toStdString();
    }
}

TEST_F(ContentPostMediaRowView, ReloadsOnlyWhenTheReferenceChanges)
{
    const ContentAttachment file = attach(picture(QStringLiteral("Cover.png")));
    auto row = show(file, QStringLiteral("Cover"));
    ASSERT_TRUE(finished(*row));
    ASSERT_TRUE(row->thumbnail());

    // The same reference under a new title keeps the thumbnail.
    row->setFile(file, QStringLiteral("Cover v2"));
    EXPECT_TRUE(row->thumbnail());
    EXPECT_EQ(row->tile()->accessibleName(), QStringLiteral("Preview Cover v2"));

    // A reason makes a new key: the row starts again and ends without a thumbnail.
    ContentAttachment gone = file;
    gone.unavailableReason = QStringLiteral("Gone.");
    // The reason is part of the key although file and id are the same; otherwise setFile() would
    // take the two for one reference and keep the old picture.
    EXPECT_NE(ContentPostMediaRow::loadKey(gone), ContentPostMediaRow::loadKey(file));
    EXPECT_TRUE(ContentPostMediaRow::loadKey(file).startsWith(file.id.toString(QUuid::WithoutBraces).toUpper()));
    row->setFile(gone, QStringLiteral("Cover"));
    EXPECT_FALSE(row->thumbnail());
    // Checked straight after setFile() with no wait: unavailable media leave no load to wait for.
    EXPECT_TRUE(row->thumbnailFinished());
    EXPECT_EQ(row->missingLabel()->text(), QStringLiteral("Gone."));

    // A row that goes away while loading is left alone by the late answer.
    auto leaving = show(attach(picture(QStringLiteral("Other.png"), {300, 300})), QStringLiteral("Other"));
    // The row is destroyed without waiting for its load. The short wait then lets an answer still
    // under way arrive, and the test passes if that touches nothing.
    leaving.reset();
    QTest::qWait(50);
}

} // namespace
