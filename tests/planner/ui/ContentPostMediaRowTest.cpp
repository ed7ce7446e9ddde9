#include "planner/ui/ContentPostMediaRow.h"

#include "base/DesktopServices.h"

#include "support/ScreenGrab.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

TEST(ContentPostMediaRowView, AFileShowsItsStillAndOpensThroughTheDesktop)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = QDir(dir.path()).filePath(QStringLiteral("Cover.png"));
    QImage picture(160, 90, QImage::Format_RGB32);
    picture.fill(QColor(168, 85, 247));
    ASSERT_TRUE(picture.save(file));
    const ContentAttachment attachment = ContentAttachment::make(QUrl::fromLocalFile(file));
    auto desktop = std::make_shared<FakeDesktopServices>();

    ContentPostMediaRow row(attachment, QStringLiteral("Cover <b>art</b>"), desktop);
    row.resize(560, 70);
    row.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
    EXPECT_EQ(row.titleLabel()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(row.missingLabel()->isHidden());
    ASSERT_TRUE(QTest::qWaitFor([&] { return row.thumbnailLoaded(); }));
    QTest::mouseClick(row.previewButton(), Qt::LeftButton);
    QTest::mouseClick(row.revealButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop->opened().size() == 1 && desktop->revealed().size() == 1; }));
    EXPECT_EQ(desktop->opened().first(), QUrl::fromLocalFile(file));
    EXPECT_EQ(row.revealButton()->text(), QStringLiteral("Show in file manager"));
    saveScreen(row);

    ASSERT_TRUE(QFile::remove(file));
    ContentPostMediaRow missing(attachment, QStringLiteral("Cover"), desktop);
    missing.resize(560, 70);
    missing.show();
    EXPECT_FALSE(missing.missingLabel()->isHidden());
    EXPECT_EQ(missing.missingLabel()->text(), QStringLiteral("Media missing. Attach a replacement before posting."));
    EXPECT_FALSE(missing.previewButton()->isEnabled());
    EXPECT_FALSE(missing.revealButton()->isEnabled());
    saveScreen(missing, QStringLiteral("missing"));
    // The desktop answers on a later turn.
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
}
