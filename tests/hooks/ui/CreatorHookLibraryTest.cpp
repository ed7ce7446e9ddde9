/*
 * Drives the hook library widget as a user would, with clicks and mouse moves, and checks what
 * reaches its callbacks. A design without a hook gives enabled cards that report their kind; one
 * with a hook gives disabled cards and a notice, plus a select button if a callback was supplied.
 * Dragging is observed through runDrag, which receives the prepared drag.
 */
#include "hooks/ui/CreatorHookLibrary.h"

#include "hooks/CreatorHooks.h"

#include "support/ScreenGrab.h"
#include "support/WidgetLookup.h"

#include "base/Clock.h"

#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A project whose first track is named as a hook's, with one clip on it.
VideoDesign withHook()
{
    // Relies on a default design already having a track, since first() on an empty list is
    // invalid.
    VideoDesign design;
    design.tracks.first().name = QString::fromUtf16(CreatorHooks::trackPrefix) + QStringLiteral("Background");
    VideoClip clip(VideoMediaReference(), 3);
    clip.trackID = design.tracks.first().id;
    design.clips << clip;
    return design;
}

// findChildren searches recursively, so text on labels nested inside the cards is collected too.
QStringList labelTexts(const QWidget& widget)
{
    QStringList texts;
    for (const QLabel* label : widget.findChildren<QLabel*>())
        if (!label->text().isEmpty())
            texts << label->text();
    return texts;
}

} // namespace

TEST(CreatorHookLibrary, CardsInOrderReportTheirKind)
{
    FakeClock clock;
    QList<CreatorHook> chosen;
    // The lambda captures chosen by reference, so the list is declared before the library and
    // outlives it.
    CreatorHookLibrary library(VideoDesign(), {}, [&](CreatorHook hook) { chosen << hook; }, clock);
    library.adjustSize();
    EXPECT_EQ(library.width(), 440);
    // An assertion rather than an expectation, because the click on at(1) below needs that card to
    // exist.
    ASSERT_EQ(library.cards().size(), 3);
    QList<CreatorHook> order;
    for (CreatorHookCard* card : library.cards()) {
        order << card->hook();
        EXPECT_TRUE(card->isEnabled());
    }
    EXPECT_EQ(order, (QList<CreatorHook>{CreatorHook::replaceBackground, CreatorHook::bigWords, CreatorHook::freeze}));
    EXPECT_EQ(library.existingNotice(), nullptr);
    EXPECT_EQ(library.selectExistingButton(), nullptr);
    const QStringList texts = labelTexts(library);
    EXPECT_TRUE(texts.contains(QStringLiteral("Hooks")));
    EXPECT_TRUE(texts.contains(
        QStringLiteral("Choose a hook and a video clip. Start at the playhead or the clip\u2019s beginning.")));
    EXPECT_TRUE(texts.contains(QStringLiteral(
        "Creates editable layers. Person cutout runs locally on this computer; check edges before exporting.")));
    // Looping over the enum covers a new kind's texts automatically, but the count and order above
    // must be edited by hand.
    for (CreatorHook hook : allCases<CreatorHook>()) {
        EXPECT_TRUE(texts.contains(rawValue(hook)));
        EXPECT_TRUE(texts.contains(detail(hook)));
    }

    library.show();
    QTest::mouseClick(library.cards().at(1), Qt::LeftButton);
    EXPECT_EQ(chosen, QList<CreatorHook>{CreatorHook::bigWords});
    saveScreen(library);
}

TEST(CreatorHookLibrary, AnExistingHookDisablesEveryCard)
{
    FakeClock clock;
    int selected = 0;
    QList<CreatorHook> chosen;
    const auto choose = [&](CreatorHook hook) { chosen << hook; };
    // The library is rebuilt in each pass, while selected and chosen carry over. Only the first
    // pass clicks the select button, so selected ends at 1.
    for (bool withCallback : {true, false}) {
        SCOPED_TRACE(withCallback);
        // Left empty in the second pass, which must produce the notice without a button.
        std::function<void()> selectExisting;
        if (withCallback)
            selectExisting = [&] { ++selected; };
        CreatorHookLibrary library(withHook(), selectExisting, choose, clock);
        library.show();
        ASSERT_NE(library.existingNotice(), nullptr);
        EXPECT_EQ(library.existingNotice()->text(), CreatorHooks::existingMessage());
        for (CreatorHookCard* card : library.cards()) {
            EXPECT_FALSE(card->isEnabled());
            // Qt does not deliver mouse input to a disabled widget, so chosen has to stay empty.
            QTest::mouseClick(card, Qt::LeftButton);
        }
        EXPECT_TRUE(chosen.isEmpty());
        EXPECT_EQ(library.selectExistingButton() != nullptr, withCallback);
        EXPECT_EQ(buttonNamed(library, QStringLiteral("Select existing hook")) != nullptr, withCallback);
        if (withCallback) {
            QTest::mouseClick(library.selectExistingButton(), Qt::LeftButton);
            EXPECT_EQ(selected, 1);
        }
        saveScreen(library, withCallback ? QStringLiteral("select") : QStringLiteral("notice"));
    }
}

TEST(CreatorHookLibrary, ACardDragsItsKindAndPicture)
{
    FakeClock clock;
    CreatorHookLibrary library(VideoDesign(), {}, [](CreatorHook) {}, clock);
    library.show();
    CreatorHookCard* card = library.cards().at(1);
    QString text;
    QSize picture;
    int drags = 0;
    // Stands in for running a real drag. The text and picture size are copied out here, while the
    // drag object is known to be alive.
    card->runDrag = [&](QDrag& drag) {
        ++drags;
        text = drag.mimeData()->text();
        picture = drag.pixmap().size();
    };
    const QPoint from(20, 20);
    QTest::mousePress(card, Qt::LeftButton, Qt::NoModifier, from);
    // Built by hand to state that the left button is held during the move: a move event has no
    // button of its own, so NoButton comes first and LeftButton is the held state. It travels 3
    // pixels from the press.
    QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(3, 0)), card->mapToGlobal(QPointF(from + QPoint(3, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(card, &move);
    EXPECT_EQ(drags, 0); // below the drag distance
    QMouseEvent far(QEvent::MouseMove, QPointF(from + QPoint(40, 10)), card->mapToGlobal(QPointF(from + QPoint(40, 10))),
                    Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers synchronously, so the counter can be checked straight away. This move is
    // 40 across and 10 down from the press, and starts exactly one drag.
    QApplication::sendEvent(card, &far);
    EXPECT_EQ(drags, 1);
    // Prefix and hook title together form the dragged text, so renaming the hook changes the
    // payload as well.
    EXPECT_EQ(text, QStringLiteral("vellumtide-hook:Big Words Intro"));
    EXPECT_EQ(picture, card->size());
}
