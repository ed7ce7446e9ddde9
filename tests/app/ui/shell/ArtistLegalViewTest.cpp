/*
 * Exercises the terms view by simulated mouse clicks and by reading back its labels, buttons and
 * geometry. The view comes in two variants: given a callback it acts as a gate with a tick box and
 * an agree button, and without one it offers Done instead. Widgets are looked up by their visible
 * wording, so a changed text makes a lookup return null and the test fail. The fixture's fake
 * desktop is handed to each view and records the addresses it opens, which the tests compare after
 * the clicks have settled.
 */
#include "app/ui/shell/ArtistLegalView.h"

#include "app/ArtistLegal.h"

#include "base/Clock.h"
#include "base/DesktopServices.h"
#include "base/UserDefaults.h"

#include "support/ScreenGrab.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QUrl website(QStringLiteral("https://vellumtide.test"));
const QString agreement =
    QStringLiteral("I agree to the Desktop Terms and Vellumtide Terms of Service and acknowledge the Privacy Policy.");
const QString unavailable = QStringLiteral("The bundled desktop terms could not be loaded. Reinstall from the official "
                                           "download or contact support. No acceptance has been recorded.");

// Two short sections, one per list. The first body holds raw bold markup, which the sheet test
// expects back character for character in a plain-text label.
DesktopLegalDocument smallDocument()
{
    return {
        .version = QStringLiteral("2026-05-01"),
        .title = QStringLiteral("Desktop terms"),
        .sections = {{QStringLiteral("Your content"), QStringLiteral("<b>Yours</b> to keep.")}},
        .privacySections = {{QStringLiteral("What stays here"), QStringLiteral("Drafts stay on this computer.")}},
    };
}

// Finds a button by the title a user reads and returns null if there is none, so the tests also
// use it to prove that a button is absent. A button whose text is stored as "Agree && continue" is
// found under "Agree & continue".
QPushButton* button(QWidget& view, const QString& title)
{
    for (auto* each : view.findChildren<QPushButton*>()) {
        // A doubled ampersand shows as one.
        if (QString(each->text()).replace(QStringLiteral("&&"), QStringLiteral("&")) == title)
            return each;
    }
    return nullptr;
}

QLabel* label(QWidget& view, const QString& text)
{
    for (auto* each : view.findChildren<QLabel*>()) {
        // A link label holds a whole anchor, so its text never equals the title. Requiring the
        // closing angle bracket right before the title makes the full link text match: "Terms of
        // Service" would not find the link "Website Terms of Service".
        if (each->text() == text || each->text().endsWith(QStringLiteral(">") + text + QStringLiteral("</a>")))
            return each;
    }
    return nullptr;
}

class ArtistLegalViewTest : public ::testing::Test {
protected:
    // Clicks the link label's text as a user would.
    void clickLink(QWidget& view, const QString& title)
    {
        QLabel* link = label(view, title);
        // An ASSERT in a helper leaves the helper, not the test that called it. After a failure
        // here the test carries on, and its later check of the opened addresses fails as well.
        ASSERT_TRUE(link) << title.toStdString();
        ASSERT_TRUE(link->isVisible()) << title.toStdString();
        // A label follows a link only when the click lands on the link's text, so that text has to
        // lie under the middle of the label.
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
        // The desktop answers on a later turn of the event loop; let it, so no answer is left pending.
        QTest::qWait(20);
    }

    // Visibility checks, clicks and geometry are meaningful only once the window is on screen, so
    // tests that need them call this first.
    void show(QWidget& view)
    {
        view.resize(view.sizeHint());
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // Shared, so that the test can still read what was opened through the same object it gave to
    // the view.
    std::shared_ptr<FakeDesktopServices> desktop = std::make_shared<FakeDesktopServices>();
};

// Follows one acceptance from a terms file on disk to the stored record. The view is given no
// storage; the callback passed to it writes the record.
TEST_F(ArtistLegalViewTest, TheGateRecordsTheAcceptanceOnlyAfterTheBoxIsTicked)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("desktop-legal.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"version":"7","title":"T","sections":[{"title":"Use","text":"Use it well."}],"privacySections":[]})");
    // Closing flushes the written bytes; the loader opens the file by name and would otherwise
    // risk reading it short.
    file.close();
    const ArtistLegal::Terms terms = ArtistLegal::load(file.fileName());
    ASSERT_TRUE(terms.document);
    MemoryUserDefaults defaults;
    // A fixed time makes the stored stamp predictable: 09:30 UTC on 1 May 2026 becomes
    // "2026-05-01T09:30:00Z" in the record.
    const FakeClock clock(QDateTime(QDate(2026, 5, 1), QTime(9, 30), QTimeZone::utc()));
    const QUuid user = QUuid::createUuid();
    int agreed = 0;

    // Passing a callback is what selects the gate variant. The counter shows how often the view
    // called it, separately from whether a record was stored.
    ArtistLegalView view(terms.document, website, desktop, [&] {
        ++agreed;
        ArtistLegal::accept(terms, user, defaults, clock);
    });
    show(view);
    EXPECT_FALSE(button(view, QStringLiteral("Done")));
    auto* box = view.findChild<QCheckBox*>();
    QLabel* statement = label(view, agreement);
    QPushButton* agree = button(view, QStringLiteral("Agree & continue"));
    ASSERT_TRUE(box);
    ASSERT_TRUE(statement);
    ASSERT_TRUE(agree);
    EXPECT_EQ(box->accessibleName(), agreement);
    // The buddy ties the visible statement to the box, while the accessible name gives the box
    // itself the same words.
    EXPECT_EQ(statement->buddy(), box);
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(agree->isEnabled());

    // The button is still disabled, so this click must leave the counter at 0.
    QTest::mouseClick(agree, Qt::LeftButton);
    EXPECT_EQ(agreed, 0);
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(agree->isEnabled());
    // Unticking has to disable the button again; a gate that only ever enabled it would pass the
    // step before.
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_FALSE(agree->isEnabled());
    // The statement beside the box ticks it too.
    QTest::mouseClick(statement, Qt::LeftButton, {}, QPoint(10, statement->height() / 2));
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(agree->isEnabled());
    saveScreen(view);

    QTest::mouseClick(agree, Qt::LeftButton);
    EXPECT_EQ(agreed, 1);
    EXPECT_TRUE(ArtistLegal::accepted(terms, user, defaults));
    // The record is a map stored under a key made from the user's id, and the time is one of its
    // entries.
    EXPECT_EQ(defaults.value(ArtistLegal::recordKey(user)).toMap().value(QStringLiteral("acceptedAt")),
              QStringLiteral("2026-05-01T09:30:00Z"));
}

TEST_F(ArtistLegalViewTest, TheSheetShowsTheTermsAsPlainSelectableTextAndClosesWithDone)
{
    QMainWindow window;
    window.resize(1000, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The guarded pointer turns null when the dialog is destroyed, so the wait at the end is for
    // deletion rather than for hiding.
    QPointer<QDialog> sheet = ArtistLegalView::showSheet(&window, smallDocument(), website, desktop);
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->parentWidget(), &window);
    EXPECT_EQ(sheet->size(), ArtistLegalView::idealViewSize);

    EXPECT_TRUE(label(*sheet, QStringLiteral("Larkspan · Terms & privacy")));
    EXPECT_TRUE(label(*sheet, QStringLiteral("Desktop terms 2026-05-01")));
    EXPECT_FALSE(sheet->findChild<QCheckBox*>());
    EXPECT_FALSE(button(*sheet, QStringLiteral("Agree & continue")));

    // The lookup compares the label's stored text, tags included. The format check below is what
    // shows that the tags are displayed as characters and not turned into bold type.
    QLabel* text = label(*sheet, QStringLiteral("<b>Yours</b> to keep."));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    EXPECT_TRUE(text->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_TRUE(label(*sheet, QStringLiteral("What stays here")));
    saveScreen(*sheet);

    clickLink(*sheet, QStringLiteral("Website Terms of Service"));
    clickLink(*sheet, QStringLiteral("Privacy Policy"));
    // Both addresses are the base address plus a path, and the list keeps the order of the clicks.
    EXPECT_EQ(desktop->opened(), (QList<QUrl>{QUrl(QStringLiteral("https://vellumtide.test/legal/terms")),
                                              QUrl(QStringLiteral("https://vellumtide.test/legal/privacy"))}));

    QPushButton* done = button(*sheet, QStringLiteral("Done"));
    ASSERT_TRUE(done);
    QTest::mouseClick(done, Qt::LeftButton);
    QTRY_VERIFY(!sheet);
}

TEST_F(ArtistLegalViewTest, EmptySectionListsLeaveOnlyTheTwoLinks)
{
    DesktopLegalDocument document = smallDocument();
    document.sections.clear();
    document.privacySections.clear();
    // Even a callback that does nothing makes this the gate, which is why a tick box is expected
    // further down.
    ArtistLegalView view(document, website, desktop, [] {});
    show(view);
    auto* scroll = view.findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    QStringList shown;
    for (auto* each : scroll->widget()->findChildren<QLabel*>())
        shown.append(each->text());
    // Comparing the whole list, not just looking for the links, proves that no heading or blank
    // label remains for the emptied sections.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("<a href=\"https://vellumtide.test/legal/terms\">Website Terms of Service</a>"),
                                  QStringLiteral("<a href=\"https://vellumtide.test/legal/privacy\">Privacy Policy</a>")}));
    EXPECT_TRUE(view.findChild<QCheckBox*>());
    saveScreen(view);
}

TEST_F(ArtistLegalViewTest, WithoutTheTermsNeitherVariantCanBeAgreedTo)
{
    for (const bool gate : {false, true}) {
        SCOPED_TRACE(gate ? "gate" : "sheet");
        // The lambda is wrapped explicitly because a bare lambda and nullptr have no common type
        // for the conditional. The nullptr branch becomes an empty function, which selects the
        // sheet.
        ArtistLegalView view(std::nullopt, website, desktop, gate ? std::function<void()>([] {}) : nullptr);
        show(view);
        EXPECT_TRUE(label(view, unavailable));
        EXPECT_FALSE(view.findChild<QCheckBox*>());
        EXPECT_FALSE(label(view, agreement));
        EXPECT_FALSE(view.findChild<QScrollArea*>());
        EXPECT_FALSE(button(view, QStringLiteral("Agree & continue")));
        // With no terms to agree to, the gate offers neither button, while the sheet can still be
        // closed with Done.
        EXPECT_EQ(bool(button(view, QStringLiteral("Done"))), !gate);
        clickLink(view, QStringLiteral("Read desktop terms online"));
        saveScreen(view, gate ? QStringLiteral("gate") : QStringLiteral("sheet"));
    }
    // The fake desktop outlives both rounds of the loop, so the same address is expected twice,
    // once per variant.
    EXPECT_EQ(desktop->opened(), (QList<QUrl>(2, QUrl(QStringLiteral("https://vellumtide.test/legal/desktop")))));
}

TEST_F(ArtistLegalViewTest, DoneAsksToDismiss)
{
    ArtistLegalView view(smallDocument(), website, desktop);
    // The spy must be connected before the click, since it counts only signals sent after it was
    // made.
    QSignalSpy dismissed(&view, &ArtistLegalView::dismissRequested);
    show(view);
    QTest::mouseClick(button(view, QStringLiteral("Done")), Qt::LeftButton);
    EXPECT_EQ(dismissed.count(), 1);
}

TEST_F(ArtistLegalViewTest, TheShippedTermsFitFromTheSmallestToTheLargestSize)
{
    ASSERT_TRUE(ArtistLegal::document());
    ArtistLegalView view(ArtistLegal::document(), website, desktop, [] {});
    // The literal sizes pin the three limits, so changing one of the view's constants also means
    // changing it here.
    EXPECT_EQ(view.sizeHint(), QSize(700, 660));
    EXPECT_EQ(view.minimumSize(), QSize(600, 500));
    EXPECT_EQ(view.maximumSize(), QSize(800, 760));
    show(view);
    for (const QSize size : {ArtistLegalView::minimumViewSize, ArtistLegalView::maximumViewSize}) {
        view.resize(size);
        // Lets pending layout requests run, so that the geometry read below belongs to the new
        // size.
        QApplication::processEvents();
        // One-line texts keep their whole width; wrapped texts get the height they need.
        for (QWidget* each : {static_cast<QWidget*>(button(view, QStringLiteral("Agree & continue"))),
                              static_cast<QWidget*>(label(view, QStringLiteral("Larkspan · Terms & privacy")))}) {
            // The cast keeps a failed lookup null, so a missing button or title is reported here
            // before it is dereferenced.
            ASSERT_TRUE(each);
            EXPECT_GE(each->width(), each->sizeHint().width()) << size.width();
            // A widget's geometry is given in its parent's coordinates, so this comparison
            // requires the widget to sit directly in the view.
            EXPECT_TRUE(view.rect().contains(each->geometry())) << size.width();
        }
        QLabel* statement = label(view, agreement);
        ASSERT_TRUE(statement);
        EXPECT_GE(statement->height(), statement->heightForWidth(statement->width())) << size.width();
        EXPECT_TRUE(view.rect().contains(statement->geometry())) << size.width();
        for (QLabel* text : view.findChild<QScrollArea*>()->widget()->findChildren<QLabel*>()) {
            // Only wrapping labels have a height that depends on their width; for others the
            // height for a width is no useful bound.
            if (text->wordWrap()) {
                EXPECT_GE(text->height(), text->heightForWidth(text->width())) << text->text().toStdString();
            }
        }
    }
    view.resize(view.sizeHint());
    saveScreenInEachAppearance([&] {
        // The function builds a new view on each call and hands its ownership to the caller.
        auto shipped = std::make_unique<ArtistLegalView>(ArtistLegal::document(), website, desktop, [] {});
        shipped->resize(shipped->sizeHint());
        return shipped;
    });
}

} // namespace
