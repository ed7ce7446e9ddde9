/*
 * Drives the caption style library, its cards and the looping style preview as real widgets, with
 * mouse and key events, and checks what reaches the editor session. The fixture rebuilds a session
 * and a library on top of it for each design, so a click runs from the card through the session to
 * the design, and `writes` counts the edits that result. The card and preview tests need no
 * session: a card hands its drag payload to a callback, and a preview reads its time from a fake
 * clock. Drawing is checked by grabbing the widget and locating orange or light pixels.
 */
#include "captions/ui/CaptionStyleCard.h"
#include "captions/ui/CaptionStyleLibrary.h"
#include "captions/ui/CaptionStylePreview.h"

#include "editor/session/EditorSessionFixture.h"
#include "editor/session/RecordingCaptionWindow.h"

#include "model/CaptionAnimation.h"

#include "support/ScreenGrab.h"

#include "ui/AppStyle.h"

#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

namespace {

using S = VideoTimelineSelection;
using TimelineTestProject::uid;

// Track "A" holds titles 1 and 2, track "B" the caption 3 (a plain title without `withCaption`).
VideoDesign lanes(bool withCaption = true)
{
    VideoDesign design = EditorSessionFixture::initialDesign();
    design.titleTracks = {VideoTitleTrack(std::nullopt, QStringLiteral("A"), QStringLiteral("Lyrics")),
                          VideoTitleTrack(std::nullopt, QStringLiteral("B"), QStringLiteral("Words"))};
    for (auto [n, track] : {std::pair{1, "A"}, std::pair{2, "A"}, std::pair{3, "B"}}) {
        VideoTitle title = TimelineTestProject::title(n, n - 1, n);
        title.titleTrackID = QString::fromLatin1(track);
        if (n == 3 && withCaption)
            title.isCaption = true;
        design.titles.append(title);
    }
    return design;
}

// The card backgrounds are compared for exact equality, so the expected colour has to carry this
// same alpha over the same theme colour.
QColor faint(QColor colour)
{
    colour.setAlphaF(0.14);
    return colour;
}

void sendMove(QWidget& widget, QPoint at)
{
    // A move event has no button of its own; the held left button is passed in the buttons state
    // instead, which is what tells the widget that a drag may be under way. sendEvent delivers at
    // once, so the effect can be checked on the next line.
    QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}

// The mean x of the orange pixels of the image, or none without any.
std::optional<double> orangeCentre(const QImage& image)
{
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Strong red with middling green and almost no blue: white text fails on blue, pure
            // red on green being too low, yellow on green being too high.
            if (pixel.red() > 200 && pixel.green() > 100 && pixel.green() < 180 && pixel.blue() < 60) {
                sum += x;
                ++count;
            }
        }
    return count ? std::optional(sum / count) : std::nullopt;
}

// The mean position of the light pixels of the image.
QPointF lightCentre(const QImage& image)
{
    QPointF sum;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 160) {
                sum += QPointF(x, y);
                ++count;
            }
    // Without a light pixel this gives (0, 0), which looks like a real position, unlike
    // orangeCentre with its empty optional.
    return count ? sum / count : QPointF();
}

} // namespace

class CaptionStyleLibraryTest : public EditorSessionFixture {
protected:
    void SetUp() override { open(lanes()); }

    // Replaces session and library, and can be called again within a test. The old library goes
    // first because it was built on a reference to the old session. `writes` is cleared last, so
    // nothing done while setting up is counted. A failed ASSERT returns from here only; the
    // calling test carries on.
    void open(const VideoDesign& design)
    {
        library.reset();
        captionWindow = captionTiming;
        makeSession(design);
        library = std::make_unique<CaptionStyleLibrary>(*session);
        library->setFixedWidth(320);
        library->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(library.get()));
        writes = 0;
    }

    // The library refers to the session, so it is dropped while the session is still there.
    void TearDown() override { library.reset(); }

    // Kept by the fixture as well as handed to captionWindow, so that a test can read `opened`
    // after a click. The same recorder is used again by a second open().
    std::shared_ptr<RecordingCaptionWindow> captionTiming = std::make_shared<RecordingCaptionWindow>();
    std::unique_ptr<CaptionStyleLibrary> library;
};

TEST_F(CaptionStyleLibraryTest, CardsApplyToTheTargetLaneAndShowTheActiveStyle)
{
    const QStringList texts = [&] {
        QStringList all;
        for (QLabel* label : library->findChildren<QLabel*>())
            all.append(label->text());
        return all;
    }();
    for (const QString& text : {QStringLiteral("Captions & styles"), CaptionStyleLibrary::dragNote,
                                CaptionStyleLibrary::presetNote})
        EXPECT_TRUE(texts.contains(text)) << text.toStdString();
    EXPECT_EQ(library->targetLabel()->text(), "Select a title track to apply a style by clicking.");
    EXPECT_FALSE(library->editButton()->isVisible());
    ASSERT_EQ(library->cards().size(), 5);
    CaptionStyleCard* wordPop = library->card(CaptionStyle::wordPop);
    // Nothing is selected yet, so there is no target lane.
    QTest::mouseClick(wordPop, Qt::LeftButton);
    EXPECT_EQ(writes, 0) << "without a target a click changes nothing";
    for (CaptionStyleCard* card : library->cards())
        EXPECT_FALSE(card->active());

    // Title 3 is the caption on track B. Selecting it makes that lane the target and chooses the
    // word "caption" on the edit button.
    session->setSelection(S::title(uid(3)));
    EXPECT_TRUE(library->targetLabel()->text().startsWith("Selected track: "));
    EXPECT_TRUE(library->editButton()->isVisible());
    EXPECT_EQ(library->editButton()->text(), "Edit selected caption");

    QTest::mouseClick(wordPop, Qt::LeftButton);
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(wordPop->active());
    // Both states use the same faint alpha; the active card differs by taking the accent colour in
    // place of the text colour.
    EXPECT_EQ(wordPop->background(), faint(AppStyle::colors().accent));
    EXPECT_EQ(library->card(CaptionStyle::clean)->background(), faint(AppStyle::colors().text));
    EXPECT_EQ(session->activeCaptionStyle(), CaptionStyle::wordPop);
    // The edit button has only just appeared, so the pending layout has to run before its width
    // means anything.
    QCoreApplication::processEvents();
    EXPECT_GE(library->editButton()->width(), library->editButton()->sizeHint().width());
    saveScreen(*library, QStringLiteral("wordPop"));

    // Space on the active card restores the lane's look.
    wordPop->setFocus();
    // The card is a QAbstractButton, which clicks on Space. Activating the active card toggles it
    // off, which is a second write and leaves the session without an active style.
    QTest::keyClick(wordPop, Qt::Key_Space);
    EXPECT_EQ(writes, 2);
    EXPECT_FALSE(wordPop->active());
    EXPECT_FALSE(session->activeCaptionStyle());
}

TEST_F(CaptionStyleLibraryTest, ActionButtonsReachTheEditor)
{
    session->setCaptionStylesVisible(true);
    EXPECT_TRUE(library->timingButton()->isEnabled());
    QTest::mouseClick(library->timingButton(), Qt::LeftButton);
    // The button opens the timing window only for an edited profile, so the expected count follows
    // the session's state.
    EXPECT_EQ(captionTiming->opened, session->editedProfileID() ? 1 : 0);

    session->setSelection(S::title(uid(1)));
    EXPECT_EQ(library->editButton()->text(), "Edit selected title");
    // The edit, generate and done buttons each hide the styles, so they are shown again before
    // every click; otherwise the check that follows would pass without the button doing anything.
    session->setCaptionStylesVisible(true);
    QTest::mouseClick(library->editButton(), Qt::LeftButton);
    EXPECT_FALSE(session->captionStylesVisible());
    EXPECT_EQ(session->inspectorClip(), S::title(uid(1)));

    session->setCaptionStylesVisible(true);
    QTest::mouseClick(library->generateButton(), Qt::LeftButton);
    EXPECT_FALSE(session->captionStylesVisible());
    EXPECT_TRUE(session->captionsVisible());

    session->setCaptionStylesVisible(true);
    QTest::mouseClick(library->doneButton(), Qt::LeftButton);
    EXPECT_FALSE(session->captionStylesVisible());
    EXPECT_EQ(writes, 0);

    // Title 3 is now a plain title, so no lane holds a caption to time.
    open(lanes(false));
    EXPECT_FALSE(library->timingButton()->isEnabled()) << "no caption title";
    saveScreen(*library, QStringLiteral("noCaptions"));
}

TEST(CaptionStyleCard, ShowsTheStyleAndDragsItsPayloadInsteadOfClicking)
{
    for (CaptionStyle style : allCases<CaptionStyle>()) {
        CaptionStyleCard card(style);
        // The labels are found by object name. findChild returns null for an unknown name, so
        // renaming one in the card crashes this test instead of failing it.
        EXPECT_EQ(card.findChild<QLabel*>(QStringLiteral("sample"))->text(), "Aa");
        EXPECT_EQ(card.findChild<QLabel*>(QStringLiteral("sample"))->font().weight(),
                  style == CaptionStyle::clean ? QFont::Normal : QFont::Black);
        EXPECT_EQ(card.findChild<QLabel*>(QStringLiteral("name"))->text(), rawValue(style));
        EXPECT_EQ(card.findChild<QLabel*>(QStringLiteral("detail"))->text(), detail(style));
        EXPECT_FALSE(card.findChild<QLabel*>(QStringLiteral("grip"))->pixmap().isNull());
    }

    CaptionStyleCard card(CaptionStyle::wordShake);
    card.resize(300, card.sizeHint().height());
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    QStringList dragged;
    // The callback receives the payload as its own and must delete it; only the text is kept.
    card.setDragStart([&](CaptionStyleCard&, QMimeData* payload) {
        dragged.append(payload->text());
        delete payload;
    });
    int clicks = 0;
    QObject::connect(&card, &QAbstractButton::clicked, [&] { ++clicks; });

    // A short wobble is still a click.
    QTest::mousePress(&card, Qt::LeftButton, {}, QPoint(20, 10));
    // One pixel of travel stays below QApplication::startDragDistance(), so the press remains a
    // click.
    sendMove(card, QPoint(21, 10));
    QTest::mouseRelease(&card, Qt::LeftButton, {}, QPoint(21, 10));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(dragged.isEmpty());

    QTest::mousePress(&card, Qt::LeftButton, {}, QPoint(20, 10));
    // Goes two pixels past the drag distance. The further move must not start a second drag:
    // exactly one payload is expected.
    sendMove(card, QPoint(20 + QApplication::startDragDistance() + 2, 12));
    sendMove(card, QPoint(60, 14));
    QTest::mouseRelease(&card, Qt::LeftButton, {}, QPoint(60, 14));
    EXPECT_EQ(dragged, QStringList{"vellumtide-caption-style:Word Shake"});
    EXPECT_EQ(clicks, 1) << "a drag does not click";
    saveScreen(card);
}

TEST(CaptionStylePreview, LoopsTheSamplePhraseWithTheHighlightedWordInOrange)
{
    const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    // 2400 seconds after the reference is exactly 1000 loops of 2.4 seconds, so the loop time is
    // back at 0.
    FakeClock clock(reference.addMSecs(qint64(1000 * 2.4 * 1000)));
    CaptionStylePreview preview(CaptionStyle::highlight, clock);
    EXPECT_EQ(preview.accessibleName(), "Word Highlight caption preview");
    const VideoTitle sample = CaptionStylePreview::sample(CaptionStyle::highlight);
    EXPECT_EQ(sample.text, "Create once. Share everywhere.");
    EXPECT_EQ(sample.end, 2.4);
    EXPECT_EQ(sample.isCaption, true);
    EXPECT_NEAR(preview.loopTime(), 0, 1e-9);

    preview.resize(320, 120);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    EXPECT_TRUE(preview.animating());

    std::optional<double> previous;
    std::optional<qsizetype> previousWord;
    // One moment near the start of the loop and one near its end, so that different words are
    // highlighted.
    for (double t : {0.2, 2.1}) {
        clock.set(reference.addMSecs(qint64(1000 * (2.4 * 1000 + t))));
        EXPECT_NEAR(preview.loopTime(), t, 1e-6);
        const CaptionPresentation shown = preview.presentation();
        CaptionPresentation expected = CaptionAnimation::presentation(sample, t);
        // The id is taken over so that the comparison covers everything except the identity of the
        // two sample titles.
        expected.title.id = shown.title.id;
        EXPECT_EQ(shown, expected);
        ASSERT_TRUE(shown.highlight);
        const QImage image = preview.grab().toImage();
        saveScreen(preview, QStringLiteral("at%1").arg(int(t * 10)));
        const std::optional<double> orange = orangeCentre(image);
        ASSERT_TRUE(orange) << t;
        if (previous) {
            EXPECT_GT(*orange, *previous) << "a later word is further right";
            EXPECT_NE(shown.highlight, previousWord);
        }
        previous = orange;
        previousWord = shown.highlight;
    }
    preview.hide();
    EXPECT_FALSE(preview.animating());

    CaptionStylePreview clean(CaptionStyle::clean, clock);
    clean.resize(320, 120);
    clean.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&clean));
    EXPECT_FALSE(clean.animating()) << "Clean is drawn once";
    EXPECT_FALSE(orangeCentre(clean.grab().toImage()));
    // Changing the style of a visible preview has to start the animation and rename it for
    // accessibility, without a hide and show.
    clean.setStyle(CaptionStyle::wordPop);
    EXPECT_TRUE(clean.animating());
    EXPECT_EQ(clean.accessibleName(), "Word Pop caption preview");
}

TEST(CaptionStylePreview, VerticalOffsetIsAFractionOf180Points)
{
    const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    // The clock stands on the reference, so the loop is at 0 and the first word is still at the
    // bottom of its rise.
    FakeClock clock(reference);
    CaptionStylePreview preview(CaptionStyle::wordRise, clock);
    preview.resize(320, 140);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));

    const CaptionPresentation rising = preview.presentation();
    const QPointF low = lightCentre(preview.grab().toImage());
    clock.set(reference.addMSecs(500)); // the same word, settled
    const CaptionPresentation settled = preview.presentation();
    // The light pixels can only be compared as a shift if both grabs show the same text.
    ASSERT_EQ(rising.title.text, settled.title.text);
    ASSERT_GT(rising.y, 0.05);
    ASSERT_NEAR(settled.y, 0, 1e-9);
    const QPointF high = lightCentre(preview.grab().toImage());
    // Image y grows downwards, so the rising word has the larger value. An offset of 0.1 would be
    // 18 points, although the widget is 140 high: the scale is not the widget's height.
    EXPECT_NEAR(low.y() - high.y(), rising.y * 180, 1.5);
    EXPECT_NEAR(low.x(), high.x(), 1.5);
}
