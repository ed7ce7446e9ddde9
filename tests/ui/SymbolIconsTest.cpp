/*
 * Checks the symbol icons from the lookup by name down to the drawn pixels. Icons are rendered to
 * images and read pixel by pixel, so a missing drawing or a wrong colour fails even when the icon
 * object itself is not null. Icons asked for with a colour are compared with that colour, and
 * icons without one are compared with the application palette. The last test builds a table of all
 * symbols and hands its builder to the screen grab helper.
 */
#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"
#include "support/ScreenGrab.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QHBoxLayout>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// How much the icon covers, in whole pixels, and whether every mostly covered pixel has the tint.
struct Coverage {
    // Sum of the alpha fractions, so two half covered pixels count as one whole pixel.
    double ink = 0;
    // Stays true for a blank image as well, which is why the tests check ink beside it.
    bool onlyTint = true;
};

Coverage coverage(const QIcon& icon, int size, const QColor& tint)
{
    // The ratio of 1.0 makes one image pixel equal one icon pixel, so ink can be compared with the
    // size on any screen.
    const QImage image = icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    Coverage result;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            result.ink += pixel.alphaF();
            // Faint edge pixels add to the ink but are not judged by colour, because rounding at
            // low alpha shifts their channels.
            if (pixel.alpha() < 128)
                continue;
            if (qAbs(pixel.red() - tint.red()) > 8 || qAbs(pixel.green() - tint.green()) > 8
                || qAbs(pixel.blue() - tint.blue()) > 8)
                result.onlyTint = false;
        }
    }
    return result;
}

TEST(SymbolIconsTest, EveryMappedNameHasAFileThatRendersInItsTint)
{
    const QColor tint(200, 30, 60);
    const QStringList names = SymbolIcons::names();
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(QFileInfo(SymbolIcons::filePath(name)).isFile());
        for (const int size : {16, 20, 28}) {
            const QIcon icon = SymbolIcons::icon(name, size, tint);
            ASSERT_FALSE(icon.isNull());
            const Coverage drawn = coverage(icon, size, tint);
            // Integer half of the size: at least 8, 10 and 14 covered pixels are exceeded at 16,
            // 20 and 28.
            EXPECT_GT(drawn.ink, size / 2) << "size " << size;
            EXPECT_TRUE(drawn.onlyTint) << "size " << size;
        }
    }
}

TEST(SymbolIconsTest, TheViewsSymbolsAreMapped)
{
    for (const char* name :
         {"play.fill", "pause.fill", "scissors", "film", "calendar", "music.note", "plus", "trash", "xmark",
          "chevron.left", "chevron.right", "checkmark.circle", "exclamationmark.triangle", "speaker.wave.2",
          "record.circle.fill", "photo", "video", "square.and.pencil", "backward.end.fill", "arrowtriangle.down.fill",
          "music.note.list", "square.stack", "opticaldisc", "music.note.house"})
        EXPECT_TRUE(SymbolIcons::names().contains(QString::fromLatin1(name))) << name;
}

TEST(SymbolIconsTest, UnknownNamesGiveANullIcon)
{
    // Besides empty and unmapped names, the list has names shaped like paths, which must not reach
    // files outside the map.
    for (const QString& name : {QString(), QStringLiteral("no.such.symbol"), QStringLiteral("../LICENSE"),
                                QStringLiteral("outline/x")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(SymbolIcons::icon(name, 16).isNull());
        EXPECT_TRUE(SymbolIcons::filePath(name).isEmpty());
    }
    // A mapped name still gives a null icon when the size is zero.
    EXPECT_TRUE(SymbolIcons::icon(QStringLiteral("plus"), 0).isNull());
}

TEST(SymbolIconsTest, PaletteTintsFollowTheModesAndAreCached)
{
    const QPalette palette = QApplication::palette();
    const QIcon icon = SymbolIcons::icon(QStringLiteral("trash"), 20);
    // Equal cache keys mean both calls returned the same shared icon; another size must have its
    // own entry.
    EXPECT_EQ(icon.cacheKey(), SymbolIcons::icon(QStringLiteral("trash"), 20).cacheKey());
    EXPECT_NE(icon.cacheKey(), SymbolIcons::icon(QStringLiteral("trash"), 28).cacheKey());

    // Returns the first fully opaque pixel in reading order, which has no blending from smoothed
    // edges. Without one it returns 0, which cannot match a palette colour because rgb() reports
    // full alpha.
    const auto tintOf = [&](QIcon::Mode mode) {
        const QImage image = icon.pixmap(QSize(20, 20), 1.0, mode).toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.alpha() == 255)
                    return pixel.rgb();
            }
        }
        return QRgb(0);
    };
    EXPECT_EQ(tintOf(QIcon::Normal), palette.color(QPalette::Active, QPalette::WindowText).rgb());
    EXPECT_EQ(tintOf(QIcon::Disabled), palette.color(QPalette::Disabled, QPalette::WindowText).rgb());
    EXPECT_EQ(tintOf(QIcon::Selected), palette.color(QPalette::Active, QPalette::HighlightedText).rgb());
    // The 2x variant is there for high-density screens.
    EXPECT_EQ(icon.pixmap(QSize(20, 20), 2.0).size(), QSize(40, 40));
}

// Every symbol at 16, 20 and 28 pixels: tinted from the palette (normal, disabled, selected on
// the accent) and in the brand colour.
std::unique_ptr<QWidget> iconTable()
{
    auto panel = std::make_unique<QWidget>();
    auto* grid = new QGridLayout(panel.get());
    grid->setHorizontalSpacing(AppStyle::Spacing::small);
    grid->setVerticalSpacing(AppStyle::Spacing::tight);
    const QStringList names = SymbolIcons::names();
    for (int row = 0; row < names.size(); ++row) {
        grid->addWidget(new QLabel(names[row]), row, 0);
        int column = 1;
        // Active serves as a marker for the brand colour columns and is replaced by Normal when
        // the pixmap is drawn. Four modes at three sizes fill columns 1 to 12.
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Selected, QIcon::Active}) {
            for (const int size : {16, 20, 28}) {
                const QIcon icon = mode == QIcon::Active ? SymbolIcons::icon(names[row], size, brand())
                                                         : SymbolIcons::icon(names[row], size);
                auto* cell = new QLabel;
                cell->setPixmap(icon.pixmap(QSize(size, size), mode == QIcon::Active ? QIcon::Normal : mode));
                cell->setFixedSize(34, 32);
                cell->setAlignment(Qt::AlignCenter);
                if (mode == QIcon::Selected) {
                    // A label paints its background role only with auto fill on; without it the
                    // selected tint would stand on the plain panel.
                    cell->setAutoFillBackground(true);
                    cell->setBackgroundRole(QPalette::Highlight);
                }
                grid->addWidget(cell, row, column++);
            }
        }
    }
    return panel;
}

TEST(SymbolIconsTest, TableOnLightAndDarkPalettes)
{
    saveScreenInEachAppearance(iconTable);
}

} // namespace
