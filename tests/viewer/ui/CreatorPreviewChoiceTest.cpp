/*
 * Drives the sheet with simulated mouse and key events and checks what it reports through its two
 * callbacks. The fixture shows a new sheet for each of its tests; the callbacks fill a list of
 * choices and a count of cancels, which the tests compare with the sheet's state, its rows and its
 * visibility. A row click moves the selection, while a choice is reported when the create button,
 * Return or Enter follows. The dimming test builds its own page window, because dimming needs a
 * parent to cover.
 */
#include "viewer/ui/CreatorPreviewChoice.h"

#include "viewer/CreatorPreviewChoiceState.h"
#include "viewer/ui/CreatorPreviewChoiceRow.h"

#include "support/AccessibilityAudit.h"
#include "support/ScreenGrab.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using P = CreatorPreviewPresentation;

// A shown sheet that records its callbacks.
class ChoiceSheet : public ::testing::Test {
protected:
    // Waits for exposure because the tests grab and click a sheet that has to be on screen and
    // laid out. A failed ASSERT here makes the test body be skipped, so bodies can use the sheet
    // without a null check.
    void SetUp() override
    {
        sheet = std::make_unique<CreatorPreviewChoice>([this](P presentation) { chosen.append(presentation); },
                                                       [this] { ++cancels; });
        sheet->show();
        QApplication::setActiveWindow(sheet.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
    }

    // Where the keyboard goes: the focused control, else the sheet.
    QWidget* keyTarget() const { return sheet->focusWidget() ? sheet->focusWidget() : sheet.get(); }

    // Clicks the middle of the row. The ASSERT returns from this helper alone; the calling test
    // runs on, though it is marked as failed.
    void clickRow(P presentation)
    {
        CreatorPreviewChoiceRow* row = sheet->row(presentation);
        ASSERT_NE(row, nullptr);
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, row->height() / 2));
    }

    // The shown note is found by its text: the first label that matches one of the two known
    // notes. If neither is shown the result is empty, so comparing it with an expected note fails.
    QString note() const
    {
        for (QLabel* label : sheet->findChildren<QLabel*>()) {
            if (label->text() == CreatorPreviewChoiceState::note(P::multiformat)
                || label->text() == CreatorPreviewChoiceState::note(P::guided))
                return label->text();
        }
        return {};
    }

    std::unique_ptr<CreatorPreviewChoice> sheet;
    // Choices in the order they were reported, so comparing with a one-entry list also proves that
    // the callback ran once.
    QList<P> chosen;
    int cancels = 0;
};

TEST_F(ChoiceSheet, ReturnAtOnceChoosesMultiplePreviews)
{
    EXPECT_EQ(sheet->state().selection(), P::multiformat);
    EXPECT_TRUE(sheet->row(P::multiformat)->isChecked());
    EXPECT_EQ(sheet->row(P::multiformat)->accessibleDescription(), QStringLiteral("Selected"));
    // The wording is spelled out here, so a change to the default note's text has to be made in
    // this test as well.
    EXPECT_EQ(note(), QStringLiteral("Each platform has its own framing. You can switch to a single preview later "
                                     "without changing your exports."));
    saveScreen(*sheet);

    QTest::keyClick(keyTarget(), Qt::Key_Return);
    EXPECT_EQ(chosen, QList<P>{P::multiformat});
    EXPECT_EQ(cancels, 0);
    // Choosing hides the sheet, and cancels staying at 0 above shows that this way of closing does
    // not count as a cancel.
    EXPECT_FALSE(sheet->isVisible());
}

TEST_F(ChoiceSheet, GuidedRowThenCreateVideoChoosesGuidedOnce)
{
    clickRow(P::guided);
    EXPECT_EQ(sheet->state().selection(), P::guided);
    EXPECT_TRUE(sheet->row(P::guided)->isChecked());
    EXPECT_FALSE(sheet->row(P::multiformat)->isChecked());
    EXPECT_EQ(sheet->row(P::guided)->accessibleName(), QStringLiteral("Guided canvas"));
    EXPECT_EQ(sheet->row(P::guided)->accessibleDescription(), QStringLiteral("Selected"));
    // The unselected row must lose its description, otherwise a screen reader would call both rows
    // selected.
    EXPECT_EQ(sheet->row(P::multiformat)->accessibleDescription(), QString());
    EXPECT_EQ(note(), CreatorPreviewChoiceState::note(P::guided));
    EXPECT_TRUE(chosen.isEmpty()); // a row only selects
    saveScreen(*sheet);

    QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
    EXPECT_EQ(chosen, QList<P>{P::guided});
    EXPECT_EQ(cancels, 0);
}

// Clicking the selected row again must leave it selected, as with a radio button, not toggle it
// off. Key_Enter is the keypad key, so together with the Key_Return test both keys are covered.
TEST_F(ChoiceSheet, RowsSelectExclusivelyAndCanReturn)
{
    clickRow(P::guided);
    clickRow(P::guided);
    EXPECT_EQ(sheet->state().selection(), P::guided);
    EXPECT_TRUE(sheet->row(P::guided)->isChecked());
    clickRow(P::multiformat);
    EXPECT_EQ(sheet->state().selection(), P::multiformat);
    EXPECT_FALSE(sheet->row(P::guided)->isChecked());
    QTest::keyClick(keyTarget(), Qt::Key_Enter);
    EXPECT_EQ(chosen, QList<P>{P::multiformat});
}

TEST_F(ChoiceSheet, EscapeCancelButtonAndClosingOnlyCancel)
{
    // Moves off the default first, so that all three ways out are tried with a changed selection
    // that must not be reported.
    clickRow(P::guided);
    QTest::keyClick(keyTarget(), Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(sheet->isVisible());

    // A cancelled sheet is hidden, not destroyed, so the same object is shown again for the next
    // way out. The count runs on from 1 to 3, which also shows that no way out cancels twice.
    sheet->show();
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(cancels, 2);

    sheet->show();
    sheet->close();
    EXPECT_EQ(cancels, 3);
    EXPECT_TRUE(chosen.isEmpty());
}

TEST_F(ChoiceSheet, FixedWidthAndEveryTextFits)
{
    EXPECT_EQ(sheet->width(), CreatorPreviewChoice::sheetWidth);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(sheet->createButton()->isDefault());

    // Both selections are measured, because the note changes with the selection and a longer text
    // may need more height.
    for (const P presentation : allCases<P>()) {
        clickRow(presentation);
        for (QWidget* child : sheet->findChildren<QWidget*>()) {
            // Layouts pass over hidden widgets, so their geometry says nothing about the fit.
            if (!child->isVisible())
                continue;
            EXPECT_TRUE(sheet->rect().contains(child->geometry())) << child->metaObject()->className();
            if (auto* label = qobject_cast<QLabel*>(child)) {
                // A wrapped label needs more height the narrower it is, so the check asks for the
                // height at its actual width.
                EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
            }
            if (auto* row = qobject_cast<CreatorPreviewChoiceRow*>(child)) {
                EXPECT_GE(row->height(), row->heightForWidth(row->width())) << row->text().toStdString();
            }
            if (auto* button = qobject_cast<QPushButton*>(child)) {
                EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
            }
        }
    }
    const QRect first = sheet->row(P::multiformat)->geometry();
    const QRect second = sheet->row(P::guided)->geometry();
    EXPECT_FALSE(first.intersects(second));
    // Pins the space beside the rows: 48 pixels of the sheet's width in total.
    EXPECT_EQ(first.width(), CreatorPreviewChoice::sheetWidth - 48);
}

// The lightest grey in a part of an image.
int lightest(const QImage& image, const QRect& part)
{
    // Starting from 0 makes an empty part return 0. QRect's bottom and right are the last pixels
    // inside it, hence the inclusive loops: a 40 by 40 part at the origin covers 0 to 39. The part
    // must lie within the image.
    int most = 0;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            most = std::max(most, qGray(image.pixel(x, y)));
    return most;
}

// Opened over a page, the sheet dims the whole window, the page's text beside the sheet too, and
// follows the window's size; once it closes, the window looks as it did.
TEST(CreatorPreviewChoice, DimsTheWindowBehindItWhileItShows)
{
    QWidget window;
    window.resize(1100, 760);
    auto* hint = new QLabel(QStringLiteral("Start a video or graphic, or choose a visual template."), &window);
    hint->adjustSize();
    hint->move(560, 370);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The reference for both later comparisons: how much darker the window gets, and whether it
    // returns to exactly this picture.
    const QImage before = window.grab().toImage();

    auto* sheet = new CreatorPreviewChoice([](P) {}, [] {}, &window);
    sheet->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    ASSERT_NE(sheet->dimming(), nullptr);
    EXPECT_EQ(sheet->dimming()->geometry(), window.rect());
    const QImage dimmed = window.grab().toImage();
    for (const QRect part : {hint->geometry(), QRect(0, 0, 40, 40)}) {
        SCOPED_TRACE(part.x());
        // With a black part the next check would hold as 0 <= 0 without any dimming, so the part
        // must have some light to lose.
        EXPECT_GT(lightest(before, part), 0);
        // At most 60 percent of the light may remain, in whole numbers: from 200 the limit is 200
        // * 6 / 10 = 120.
        EXPECT_LE(lightest(dimmed, part), lightest(before, part) * 6 / 10);
    }

    // What a reviewer sees: the window with the sheet where it shows over it.
    QPixmap seen = window.grab();
    // The sheet is a window of its own, so grabbing the page leaves it out and it is painted in at
    // its offset on screen. The temporary painter ends with the statement, before the pixmap is
    // used.
    QPainter(&seen).drawPixmap(sheet->mapToGlobal(QPoint()) - window.mapToGlobal(QPoint()), sheet->grab());
    QLabel shown;
    shown.setPixmap(seen);
    shown.resize(seen.size());
    saveScreen(shown);

    window.resize(1300, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet->dimming()->geometry(), window.rect());
    // Returns to the first size, since the final comparison with the earlier grab needs equal
    // dimensions.
    window.resize(1100, 760);
    QCoreApplication::processEvents();

    QTest::keyClick(sheet->focusWidget() ? sheet->focusWidget() : sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->dimming(), nullptr);
    EXPECT_EQ(window.grab().toImage(), before);

    // A sheet that goes while it shows takes its dimming with it.
    sheet->open();
    // A QPointer turns null when its widget is destroyed, so the last check proves that the
    // dimming went during the delete, with no event loop run in between.
    const QPointer<QWidget> dimming = sheet->dimming();
    ASSERT_TRUE(dimming);
    delete sheet;
    EXPECT_FALSE(dimming);
}

TEST(CreatorPreviewChoice, InEachAppearance)
{
    // The guided row is clicked before the sheet is handed over, so the screens show a selection
    // other than the default.
    saveScreenInEachAppearance([] {
        auto sheet = std::make_unique<CreatorPreviewChoice>([](P) {}, [] {});
        sheet->row(P::guided)->click();
        return sheet;
    });
}

} // namespace

// A screen reader hears the sheet by its heading and the two ways as a choice of one; every
// control has a name and the keyboard reaches each.
TEST_F(ChoiceSheet, AScreenReaderHearsTheSheetTheWaysAsOneChoiceAndEveryControl)
{
    // Looks at the sheet as assistive technology does, through its accessibility interface. The
    // null checks are ASSERTs because the following lines dereference the result.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(sheet.get());
    ASSERT_TRUE(face);
    EXPECT_EQ(face->role(), QAccessible::Dialog);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("How would you like to edit?"));
    for (const P presentation : {P::multiformat, P::guided}) {
        QAccessibleInterface* row = QAccessible::queryAccessibleInterface(sheet->row(presentation));
        ASSERT_TRUE(row);
        EXPECT_EQ(row->role(), QAccessible::RadioButton) << row->text(QAccessible::Name).toStdString();
    }
    // The create button's expected name is read from the button, while the other three are spelled
    // out. The audit returns its findings as text, joined into the failure message so that all of
    // them show at once.
    const QStringList faults = AccessibilityAudit::audit(
        *sheet, QStringLiteral("chooser"), {QStringLiteral("Multiple previews"), QStringLiteral("Guided canvas"),
                                            QStringLiteral("Cancel"), sheet->createButton()->text()});
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}
