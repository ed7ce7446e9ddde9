/*
 * Tests the text style gallery by itself: which cell is marked, what a click hands over, how
 * previews arrive and what happens when the gallery is destroyed while rendering. A model row, a
 * cell and an index into the starters are the same number throughout. Two tests install an empty
 * renderer so that only the text fallback is drawn, one uses the default renderer, and one
 * supplies a slow coroutine to control the timing.
 */
#include "inspector/ui/CreatorTextStyleGallery.h"

#include "inspector/TextStyleGalleryModel.h"

#include "support/ScreenGrab.h"

#include <QPointer>
#include <QTest>

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace std::chrono_literals;

namespace {

QModelIndex row(const CreatorTextStyleGallery& gallery, int n)
{
    return gallery.styles()->index(n);
}

} // namespace

TEST(CreatorTextStyleGalleryTest, TheSelectedCellTurnsOffAndTheOthersApply)
{
    const QList<VideoProjectStyle> starters = VideoProjectStyle::starters();
    ASSERT_EQ(starters.size(), 10);
    CreatorTextStyleGallery gallery(starters[6].name, {});
    // Installed before the gallery is shown, so no preview replaces the fallback text that the
    // saved screen is meant to capture.
    gallery.setRenderer({});
    for (int n = 0; n < 10; ++n) {
        SCOPED_TRACE(n);
        const QModelIndex cell = row(gallery, n);
        const bool selected = n == 6;
        EXPECT_EQ(cell.data(TextStyleGalleryModel::SelectedRole).toBool(), selected);
        EXPECT_EQ(cell.data(Qt::AccessibleTextRole).toString(),
                  (selected ? QStringLiteral("Turn off ") : QStringLiteral("Apply ")) + starters[n].name
                      + QStringLiteral(" text style"));
        EXPECT_EQ(cell.data(Qt::ToolTipRole).toString(),
                  selected ? QStringLiteral("Click again to restore the appearance underneath")
                           : QStringLiteral("Apply this style; click it again to turn it off"));
    }
    gallery.resize(448, gallery.heightForWidth(448));
    gallery.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gallery));
    EXPECT_GE(gallery.cellRect(0).width(), CreatorTextStyleGallery::minimumCellWidth);
    saveScreen(gallery, QStringLiteral("fallback"));

    // Nothing selected, or a name no starter has (case matters): no cell marked.
    for (const std::optional<QString>& name :
         {std::optional<QString>(), std::optional<QString>(starters[6].name.toUpper()),
          std::optional<QString>(QStringLiteral("My style"))}) {
        // The first pass clears the mark on cell 6; the next two set names that match no starter
        // exactly. Tooltips must fall back to the "Apply" wording along with the mark.
        gallery.setSelected(name);
        for (int n = 0; n < 10; ++n) {
            EXPECT_FALSE(row(gallery, n).data(TextStyleGalleryModel::SelectedRole).toBool());
            EXPECT_EQ(row(gallery, n).data(Qt::ToolTipRole).toString(),
                      QStringLiteral("Apply this style; click it again to turn it off"));
        }
    }
}

TEST(CreatorTextStyleGalleryTest, AClickHandsOverTheStarterAsDefined)
{
    // Declared before the gallery because its callback holds a reference to this variable.
    std::optional<VideoProjectStyle> chosen;
    CreatorTextStyleGallery gallery(std::nullopt, [&](const VideoProjectStyle& style) { chosen = style; });
    gallery.setRenderer({});
    gallery.resize(448, gallery.heightForWidth(448));
    gallery.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gallery));
    QTest::mouseClick(gallery.viewport(), Qt::LeftButton, {}, gallery.cellRect(4).center());
    EXPECT_EQ(chosen, VideoProjectStyle::starters()[4]);
    EXPECT_EQ(gallery.styles()->selected(), std::nullopt); // the caller decides what is in force
}

TEST(CreatorTextStyleGalleryTest, PreviewsArriveAllAtOnce)
{
    CreatorTextStyleGallery gallery(VideoProjectStyle::starters()[6].name, {});
    gallery.resize(448, gallery.heightForWidth(448));
    gallery.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gallery));
    // The text stands in until the whole map is adopted.
    int seen = 0;
    // Records how many images the model holds at the moment it signals. A view reads the model in
    // answer to this signal, so the map must already be in place by then.
    QObject::connect(gallery.styles(), &QAbstractItemModel::dataChanged, &gallery, [&] {
        seen = int(gallery.styles()->images().size());
    });
    EXPECT_TRUE(gallery.styles()->images().isEmpty());
    // Real rendering takes its time, so this runs the event loop for up to 30 seconds and goes on
    // as soon as all ten are there.
    QTRY_COMPARE_WITH_TIMEOUT(gallery.styles()->images().size(), 10, 30000);
    EXPECT_EQ(seen, 10);
    // A name missing from the map gives a null image of size 0 x 0, so the size check also proves
    // that each starter has its entry.
    for (const VideoProjectStyle& style : VideoProjectStyle::starters())
        EXPECT_EQ(gallery.styles()->images().value(style.name).size(), QSize(720, 240));
    saveScreen(gallery, QStringLiteral("previews"));
}

TEST(CreatorTextStyleGalleryTest, LeavingStopsTheRenderingAndAdoptsNothing)
{
    auto stopped = std::make_shared<std::atomic_bool>(false);
    auto gallery = std::make_unique<CreatorTextStyleGallery>(std::nullopt, [](const VideoProjectStyle&) {});
    QPointer<TextStyleGalleryModel> model = gallery->styles();
    gallery->setRenderer([stopped](std::stop_token stop) -> QCoro::Task<std::optional<TextStyleGalleryRenderer::Images>> {
        QTimer timer;
        // The wait keeps the rendering unfinished while the gallery is destroyed below; the stop
        // token is read only afterwards.
        timer.start(50ms);
        co_await timer;
        *stopped = stop.stop_requested();
        // Returns a picture in spite of the stop, so there is a late result that must not be
        // adopted.
        co_return TextStyleGalleryRenderer::Images{{QStringLiteral("Partial"), QImage(4, 4, QImage::Format_ARGB32)}};
    });
    gallery->show();
    EXPECT_TRUE(gallery->rendering());
    gallery.reset();
    EXPECT_TRUE(model.isNull());
    // Becomes true only if destroying the gallery requested the stop before the 50 ms were over.
    QTRY_VERIFY_WITH_TIMEOUT(stopped->load(), 2000);

    // The loop itself tests the stop before each style and then returns nothing.
    std::stop_source source;
    source.request_stop();
    EXPECT_TRUE(TextStyleGalleryRenderer::render(VideoProjectStyle::starters(), source.get_token()).isEmpty());
}
