/*
 * Checks the Templates tab of a shown CreationWorkspace and, separately, the preview that plays a
 * look's movie. A look or template first becomes a pending video in the workspace's state, and the
 * presentation sheet then either drops it or saves it and opens its editor. The preview test feeds
 * the widget from a temporary folder and keeps each fake player it asks for, so that it can push
 * frames by hand. Sampled pixels tell whether the still or the movie is being drawn.
 */
#include "library/ui/CreationTemplatesSection.h"
#include "library/ui/CreationWorkspace.h"
#include "library/ui/CreatorSignaturePreview.h"
#include "library/ui/CreationEditor.h"
#include "library/ui/CreationEditorSurfaces.h"

#include "library/CreationEditorHost.h"
#include "library/CreationLibraryFixture.h"
#include "library/SelectionOwner.h"

#include "viewer/CreatorPreviewChoiceState.h"
#include "viewer/ui/CreatorPreviewChoiceRow.h"

#include "platform/media/MediaPixelBuffer.h"

#include "base/DesktopServices.h"

#include "support/FakeMediaPlayer.h"
#include "support/ScreenGrab.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

namespace {

// Deferred deletions are not delivered by processEvents() when called from a test body, so they
// are sent first; after this, closed sheets are really gone.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Hidden labels are included, so finding a text here does not prove that it is on screen; the test
// checks the section's visibility separately.
QStringList labelTexts(const QWidget& widget)
{
    QStringList texts;
    for (const QLabel* label : widget.findChildren<QLabel*>())
        texts.append(label->text());
    return texts;
}

// A picture of one colour with a white square in its middle.
QImage picture(QSize size, const QColor& colour)
{
    // Four bytes per pixel, which on a little-endian machine lie in memory as blue, green, red,
    // alpha. The preview test relies on this when it copies rows into a bgra buffer.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    // Integer division gives the middle third: for 90 by 160 the square covers x 30 to 59 and y 53
    // to 105.
    for (int y = size.height() / 3; y < 2 * size.height() / 3; ++y)
        for (int x = size.width() / 3; x < 2 * size.width() / 3; ++x)
            image.setPixelColor(x, y, Qt::white);
    return image;
}

// Samples 30 pixels above the exact middle. That point still has to fall into the white square of
// the drawn picture.
QColor centre(QWidget& widget)
{
    const QImage drawn = widget.grab().toImage();
    return drawn.pixelColor(drawn.width() / 2, drawn.height() / 2 - 30);
}

} // namespace

// Members are destroyed in reverse order, so view, declared last, goes before the owner whose
// selection it was given.
class CreationTemplatesView : public CreationLibraryTest {
protected:
    void TearDown() override
    {
        // The workspace was built on references to the store and the content, so it and its
        // deferred children go before the base fixture is taken down.
        view.reset();
        flushDeletes();
        CreationLibraryTest::TearDown();
    }

    void show()
    {
        // Takes the store as it is at this moment, so a test that wants another store must replace
        // it before calling show().
        view = std::make_unique<CreationWorkspace>(*store, *content, owner.selection(), nullptr, desktop,
                                                   CreationEditorSurfaces::standard());
        view->resize(1100, 900);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        QTest::mouseClick(view->tabButton(QStringLiteral("Templates")), Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // Needs show() to have run, and the reference is good only as long as that view.
    CreationTemplatesSection& section() const { return *view->templatesSection(); }

    SelectionOwner owner;
    std::shared_ptr<FakeDesktopServices> desktop = std::make_shared<FakeDesktopServices>();
    std::unique_ptr<CreationWorkspace> view;
};

TEST_F(CreationTemplatesView, TheTabOffersTheLooksAndTemplatesAndATemplateStartsAVideo)
{
    show();
    ASSERT_EQ(view->currentPage(), view->templatesPage());
    EXPECT_TRUE(section().isVisible());
    const QStringList texts = labelTexts(section());
    for (const QString& text :
         {QStringLiteral("Start with a look"),
          QStringLiteral("Preview the motion, add your footage, then change the words. Every title stays editable."),
          QStringLiteral("More title templates"), QStringLiteral("Hit Different"),
          QStringLiteral("A cinematic release teaser with warm gold and a slow reveal."), QStringLiteral("Album teaser"),
          QStringLiteral("TURN IT LOUD"), QStringLiteral("AVAILABLE EVERYWHERE")})
        EXPECT_TRUE(texts.contains(text)) << text.toStdString();
    ASSERT_EQ(section().lookButtons().size(), 3);
    ASSERT_EQ(section().templateButtons().size(), 8);
    // Covers the three looks and the eight templates together; either wording is accepted for each
    // button.
    for (QPushButton* button : section().lookButtons() + section().templateButtons()) {
        EXPECT_TRUE(button->isEnabled());
        EXPECT_TRUE(button->text() == QStringLiteral("Use this look")
                    || button->text() == QStringLiteral("Use video template"));
    }
    // The headline of a card is drawn in the template's colour on its background.
    QLabel* headline = section().headlines()[1];
    EXPECT_EQ(headline->text(), QStringLiteral("TURN IT UP"));
    EXPECT_EQ(headline->palette().color(QPalette::WindowText), QColor(0xFF, 0x85, 0x1B));
    // Cards share rows, 18 apart.
    const QWidget* first = section().templateButtons()[0]->parentWidget();
    const QWidget* second = section().templateButtons()[1]->parentWidget();
    EXPECT_EQ(first->geometry().top(), second->geometry().top());
    // QRect::right() is the last column inside the rectangle, hence the extra 1: a card from 0 to
    // 299 and the next at 318 give 318 - 299 - 1 = 18.
    EXPECT_EQ(second->geometry().left() - first->geometry().right() - 1, 18);
    EXPECT_GE(first->width(), 240);
    EXPECT_LE(first->width(), 340);
    EXPECT_EQ(section().previews()[0]->height(), 230);
    saveScreen(*view, QStringLiteral("looks"));
    // The last card may lie below the visible part, so it is scrolled into view for the second
    // picture.
    view->templatesPage()->ensureWidgetVisible(section().templateButtons()[7]);
    saveScreen(*view, QStringLiteral("templates"));

    // A template waits for its presentation, unsaved; cancelling drops it.
    QTest::mouseClick(section().templateButtons()[0], Qt::LeftButton);
    ASSERT_TRUE(view->state().pendingVideo());
    EXPECT_EQ(view->state().pendingVideo()->title, QStringLiteral("Album teaser"));
    EXPECT_EQ(view->state().pendingVideo()->kind, CreationKind::video);
    // The pending video lives only in the state; an empty store shows that nothing was written
    // early.
    EXPECT_TRUE(store->projects().isEmpty());
    CreatorPreviewChoice* sheet = view->presentationSheet();
    ASSERT_NE(sheet, nullptr);
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    // Delivers the cancelled sheet's deletion before the state is read and before the next click
    // asks for a new sheet.
    flushDeletes();
    EXPECT_FALSE(view->state().pendingVideo());
    EXPECT_TRUE(store->projects().isEmpty());

    // Choosing saves and opens it.
    QTest::mouseClick(section().templateButtons()[0], Qt::LeftButton);
    sheet = view->presentationSheet();
    ASSERT_NE(sheet, nullptr);
    // No row is picked first, so the sheet's preselected presentation is accepted.
    QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
    ASSERT_EQ(store->projects().size(), 1);
    const CreationProject saved = store->projects().first();
    EXPECT_EQ(saved.title, QStringLiteral("Album teaser"));
    ASSERT_EQ(saved.video.titles.size(), 3);
    EXPECT_EQ(saved.video.titles[0].text, QStringLiteral("THE NEW ALBUM"));
    ASSERT_NE(view->editor(), nullptr);
    // The saved project, not just an equal one, must be what the editor opened.
    EXPECT_EQ(view->editor()->host().draft().id, saved.id);
}

TEST_F(CreationTemplatesView, ALookStartsAVideoOnItsTrack)
{
    show();
    QTest::mouseClick(section().lookButtons()[2], Qt::LeftButton);
    ASSERT_TRUE(view->state().pendingVideo());
    const CreationProject pending = *view->state().pendingVideo();
    EXPECT_EQ(pending.title, QStringLiteral("Artist Spotlight"));
    // A look brings a title track named after itself, and like a template it stays unsaved until a
    // presentation is chosen.
    ASSERT_EQ(pending.video.titleTracks.size(), 1);
    EXPECT_EQ(pending.video.titleTracks[0].name, QStringLiteral("Artist Spotlight"));
    EXPECT_TRUE(store->projects().isEmpty());
}

TEST_F(CreationTemplatesView, AReadOnlyLibraryDisablesBothButtons)
{
    // Swapped in before show(), because the workspace keeps to the store it was built with.
    store = brokenLibrary();
    show();
    for (QPushButton* button : section().lookButtons() + section().templateButtons())
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
    saveScreen(*view);
}

// The preview on its own, with fake players: the still, the movie's frames while it plays, and
// the still again after a stop or when it leaves the screen.
TEST(CreatorSignaturePreviewView, PlaysTheMovieOnRequestAndStopsWhenItLeaves)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The preview is given the root folder and the name of the style; the still and the movie
    // share that name inside CreatorStyles.
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("CreatorStyles"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(picture({90, 160}, QColor(40, 90, 200)).save(QDir(folder).filePath(QStringLiteral("after-hours.png"))));
    // An empty file is enough, as the fake player decodes nothing.
    QFile movie(QDir(folder).filePath(QStringLiteral("after-hours.mp4")));
    ASSERT_TRUE(movie.open(QIODevice::WriteOnly));
    movie.close();

    // Declared before the stack, so the list outlives the preview, whose factory refers to it.
    // Sharing the players also lets the test read them after the preview has let go.
    QList<std::shared_ptr<FakeMediaPlayer>> players;
    QStackedWidget stack;
    auto* preview = new CreatorSignaturePreview(QStringLiteral("after-hours"), dir.path(), [&](const QString&) {
        players.append(std::make_shared<FakeMediaPlayer>());
        return players.last();
    });
    auto* elsewhere = new QWidget;
    stack.addWidget(preview);
    stack.addWidget(elsewhere);
    stack.resize(300, CreatorSignaturePreview::cardHeight);
    stack.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&stack));

    QPushButton* button = preview->button();
    EXPECT_EQ(button->text(), QStringLiteral("Preview motion"));
    // Geometry is inclusive: width() - 1 is the last column, and the inset is counted from there.
    EXPECT_EQ(button->geometry().right(), preview->width() - 1 - CreatorSignaturePreview::buttonInset);
    EXPECT_EQ(button->geometry().bottom(), preview->height() - 1 - CreatorSignaturePreview::buttonInset);
    EXPECT_FALSE(preview->still().isNull());
    EXPECT_EQ(centre(*preview), QColor(Qt::white));
    const QImage idle = preview->grab().toImage();
    // Horizontally central but close to the top, so above the white square and in the still's own
    // blue.
    EXPECT_EQ(idle.pixelColor(150, 4), QColor(40, 90, 200));
    // The grey shows beside the fitted still.
    EXPECT_NEAR(idle.pixelColor(20, 115).redF(), 0.075, 0.01);
    saveScreen(*preview, QStringLiteral("still"));

    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(players.size(), 1);
    EXPECT_EQ(button->text(), QStringLiteral("Stop preview"));
    EXPECT_TRUE(players[0]->isMuted());
    EXPECT_EQ(players[0]->rateCalls().last().itemTime, MediaTime{});
    // Wide and red where the still is tall and blue, so one pixel is enough to tell them apart.
    const QImage frame = picture({160, 90}, QColor(220, 40, 40));
    MediaPixelBuffer buffer = MediaPixelBuffer::create(frame.size(), MediaPixelFormat::bgra, {});
    ASSERT_FALSE(buffer.isNull());
    // Copied row by row because the buffer's rows may be longer than the image's; the picture
    // itself takes 160 * 4 = 640 bytes per row.
    for (int y = 0; y < frame.height(); ++y)
        std::memcpy(buffer.mutablePlane(0) + y * buffer.bytesPerLine(0), frame.constScanLine(y), size_t(frame.width()) * 4);
    players[0]->show({MediaTime{}, buffer});
    EXPECT_FALSE(preview->frame().isNull());
    // The still has no red, so this colour can only come from the frame just shown.
    EXPECT_EQ(preview->grab().toImage().pixelColor(150, 72), QColor(220, 40, 40));
    saveScreen(*preview, QStringLiteral("playing"));

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(button->text(), QStringLiteral("Preview motion"));
    // Stopping must halt the player itself as well as bring back the still.
    EXPECT_EQ(players[0]->rate(), 0);
    EXPECT_EQ(preview->grab().toImage().pixelColor(150, 4), QColor(40, 90, 200));

    // A second start is a new player from the start.
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(players.size(), 2);
    EXPECT_EQ(players[1]->rateCalls().last().itemTime, MediaTime{});
    EXPECT_EQ(preview->state().player(), players[1]);

    // Leaving drops the player; coming back shows the still.
    stack.setCurrentWidget(elsewhere);
    // Switching the page hides the preview, and that alone stops playback. The test's own
    // reference keeps the dropped player readable.
    EXPECT_FALSE(preview->state().playing());
    EXPECT_EQ(preview->state().player(), nullptr);
    EXPECT_EQ(players[1]->rate(), 0);
    stack.setCurrentWidget(preview);
    // Coming back does not resume: the button offers a new start.
    EXPECT_EQ(button->text(), QStringLiteral("Preview motion"));
    EXPECT_EQ(preview->grab().toImage().pixelColor(150, 4), QColor(40, 90, 200));
}
