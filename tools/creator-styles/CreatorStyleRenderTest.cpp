/*
 * Runs the whole render on presets in temporary folders and checks the files it leaves, then
 * checks the error for a folder that cannot be created.
 */
#include "CreatorStyleRender.h"

#include "platform/media/MediaAsset.h"

#include "base/UserFacingError.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

// The movie lasts the style's length at the preview size, and the still is its frame at the
// preview time: the lime hook and its accent are on it.
TEST(CreatorStyleRenderTest, RendersTheMovieAndItsStill)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // This subfolder does not exist yet, so render has to create it.
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("CreatorStyles"));
    const CreatorSignatureStyles::SignatureStyle& style = CreatorSignatureStyles::presets()[0];
    CreatorStyleRender::render(style, folder);

    const MediaAssetInfo movie = MediaAsset::probe(QDir(folder).filePath(QStringLiteral("hit-different.mp4")));
    EXPECT_NEAR(movie.duration, 5, 0.1);
    ASSERT_TRUE(movie.size());
    EXPECT_EQ(movie.size()->width, 720);
    EXPECT_EQ(movie.size()->height, 1280);

    const QImage still(QDir(folder).filePath(QStringLiteral("hit-different.png")));
    ASSERT_EQ(still.size(), QSize(720, 1280));
    // Every second pixel in both directions is tested, 360 × 640 = 230400 samples, so the 200
    // asked for are under 0.1 % of them.
    int lime = 0;
    for (int y = 0; y < still.height(); y += 2) {
        for (int x = 0; x < still.width(); x += 2) {
            const QColor pixel = still.pixelColor(x, y);
            // The comparison adds 0 or 1. White passes the red and green limits but fails on blue.
            lime += pixel.red() > 190 && pixel.green() > 220 && pixel.blue() < 120;
        }
    }
    EXPECT_GT(lime, 200);
    // The exact list also shows that no ".part.mp4" is left behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{"hit-different.mp4", "hit-different.png"}));
}

TEST(CreatorStyleRenderTest, AFolderThatCannotBeMadeFails)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A plain file stands where a parent folder is needed, so mkpath fails before anything is
    // rendered.
    const QString blocker = QDir(dir.path()).filePath(QStringLiteral("file"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_THROW(CreatorStyleRender::render(CreatorSignatureStyles::presets()[2], blocker + QStringLiteral("/styles")),
                 UserFacingError);
}
