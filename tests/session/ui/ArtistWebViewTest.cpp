#include "session/ArtistStandIn.h"
#include "session/ui/ArtistWebView.h"
#include "session/ui/QtArtistWebPrompts.h"
#include "support/AccessibilityAudit.h"
#include "support/ScreenGrab.h"

#include "base/FileDialogs.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QVBoxLayout>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWebEngineHistory>

#include <gtest/gtest.h>

namespace {

class ArtistWebViewTest : public ::testing::Test {
protected:
    // A shown view of the browser, sized as the account sheet would be.
    std::unique_ptr<ArtistWebView> show(ArtistBrowser& browser)
    {
        auto view = std::make_unique<ArtistWebView>(browser);
        view->resize(720, 480);
        view->show();
        // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns the view.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return view;
    }

    // Waits until the view shows more than a blank page.
    static bool painted(ArtistWebView& view) { return ArtistStandIn::painted(view); }

    // Clicks the page where the element's centre is, as the artist would.
    void click(ArtistWebView& view, const char* id) { ArtistStandIn::click(view, view.browser().page(), id); }

    // Answers the next message box that appears with the button of this title, after a grab.
    void answerNextMessageBox(const QString& button)
    {
        // A page's confirm blocks its caller until the box is answered, so the answer has to come
        // from a timer that fires inside the box's own event loop. Call this before the step that
        // opens the box.
        auto* timer = new QTimer(qApp);
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, [this, timer, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Until a visible message box is the active modal widget, the timer just tries again
            // 20 ms later.
            if (!box || !box->isVisible())
                return;
            // The timer is still emitting at this point, so it may only be deleted later, not
            // here. Its deletion also ends the polling.
            timer->deleteLater();
            // Everything a test wants to know is copied before the click, because the box may be
            // gone once the blocked call returns.
            m_boxText = box->text();
            m_boxInformative = box->informativeText();
            // This is the object name Qt itself gives the label with the informative text. Its
            // format tells whether markup sent by a page would be rendered or shown as written.
            const auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
            m_boxPlainText = informative && informative->textFormat() == Qt::PlainText;
            for (QAbstractButton* each : box->buttons())
                m_boxButtons.append(each->text());
            m_boxParentWindow = box->parentWidget() ? box->parentWidget()->window() : nullptr;
            m_boxModality = box->windowModality();
            saveScreen(*box, QStringLiteral("dialog-") + button);
            for (QAbstractButton* each : box->buttons()) {
                if (each->text() == button)
                    QTest::mouseClick(each, Qt::LeftButton);
            }
        });
        timer->start();
    }

    ArtistStandIn standIn;
    std::shared_ptr<FakeFileDialogs> dialogs = std::make_shared<FakeFileDialogs>();
    // Built from dialogs, so it has to be declared after it: members are initialised in the order
    // of their declaration.
    std::shared_ptr<QtArtistWebPrompts> prompts = std::make_shared<QtArtistWebPrompts>(dialogs);
    QString m_boxText;
    QString m_boxInformative;
    bool m_boxPlainText = false;
    // Titles are appended for each box, while the other fields are overwritten, so the list is
    // compared right after the first box.
    QStringList m_boxButtons;
    QWidget* m_boxParentWindow = nullptr;
    Qt::WindowModality m_boxModality = Qt::NonModal;
};

} // namespace

TEST_F(ArtistWebViewTest, ShowsTheBrowsersPageAndKeepsItWhenTheViewIsMadeAgain)
{
    standIn.serve("/dashboard/songs", ArtistStandIn::page("My music", "<h1>My music</h1><p>Songs you uploaded to "
                                                                      "Vellumtide appear here.</p>"));
    ArtistBrowser browser(standIn.setup(prompts));
    // The browser starts its first load by itself. The spy is attached before the event loop runs
    // again, so the end of that load is not missed.
    QSignalSpy loads(&browser.page(), &QWebEnginePage::loadFinished);
    ASSERT_EQ(ArtistStandIn::nextLoad(loads), true);
    // This second load gives the history an entry to go back to, which the end of the test relies
    // on.
    browser.open(QStringLiteral("/dashboard/songs"));
    ASSERT_EQ(ArtistStandIn::nextLoad(loads), true);

    auto view = show(browser);
    EXPECT_EQ(&view->browser(), &browser);
    // The view shows the browser's own page and does not make one for itself.
    EXPECT_EQ(view->page(), &browser.page());
    EXPECT_TRUE(painted(*view));
    saveScreen(*view, QStringLiteral("first"));
    view.reset();

    // The page, its address and its history outlive the view.
    EXPECT_EQ(browser.page().url(), standIn.url("/dashboard/songs"));
    EXPECT_TRUE(browser.page().history()->canGoBack());
    view = show(browser);
    EXPECT_EQ(view->page(), &browser.page());
    EXPECT_EQ(ArtistStandIn::evaluate(browser.page(), QStringLiteral("document.title")).toString(), "My music");
    EXPECT_TRUE(painted(*view));
    saveScreen(*view, QStringLiteral("again"));
    // Going back through the new view reaches the address of the very first load, so the history
    // made before the views existed is still in use.
    browser.page().triggerAction(QWebEnginePage::Back);
    ASSERT_EQ(ArtistStandIn::nextLoad(loads), true);
    EXPECT_EQ(browser.page().url(), standIn.url("/login"));
}

TEST_F(ArtistWebViewTest, NewWindowsOpenInTheDefaultBrowserOrInTheSameView)
{
    const std::string button = "style='display:block;width:90%;height:80px;margin:8px'";
    // Covers three ways a page asks for a new window: a script opening another site, a link with
    // target=_blank, and a script opening an address of the service itself.
    standIn.serve("/dashboard/windows",
                  ArtistStandIn::page("Windows", "<button id=outside " + button +
                                                     " onclick=\"window.open('https://elsewhere.test/x')\">Outside</button>"
                                                     "<a id=pay target=_blank " + button +
                                                     " href='https://checkout.pay.test/c/session'>Pay</a>"
                                                     "<button id=internal " + button +
                                                     " onclick=\"window.open('/dashboard/songs')\">Internal</button>"));
    ArtistBrowser browser(standIn.setup(prompts), QStringLiteral("/dashboard/windows"));
    QSignalSpy loads(&browser.page(), &QWebEnginePage::loadFinished);
    ASSERT_EQ(ArtistStandIn::nextLoad(loads), true);
    auto view = show(browser);
    EXPECT_TRUE(painted(*view));
    saveScreen(*view);
    // Taken before the clicks, so that a window opened by one of them would show up as a higher
    // count at the end.
    const auto windowsBefore = QApplication::topLevelWidgets().size();

    click(*view, "outside");
    ASSERT_TRUE(ArtistStandIn::waitUntil([&] { return standIn.desktop->opened().size() == 1; }));
    // The second click waits until the first address has arrived, which fixes the order of the
    // list compared below.
    click(*view, "pay");
    ASSERT_TRUE(ArtistStandIn::waitUntil([&] { return standIn.desktop->opened().size() == 2; }));
    EXPECT_EQ(standIn.desktop->opened(),
              (QList<QUrl>{QUrl("https://elsewhere.test/x"), QUrl("https://checkout.pay.test/c/session")}));

    // An address of the service loads in the page already shown. No window is added, and the
    // default browser's list stays at two.
    click(*view, "internal");
    ASSERT_EQ(ArtistStandIn::nextLoad(loads), true);
    EXPECT_EQ(browser.page().url(), standIn.url("/dashboard/songs"));
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
    EXPECT_EQ(standIn.desktop->opened().size(), 2);
}

TEST_F(ArtistWebViewTest, AServicePageConfirmsThroughTheAccountDialog)
{
    ArtistBrowser browser(standIn.setup(prompts), QStringLiteral("/dashboard/albums"));
    QSignalSpy loads(&browser.page(), &QWebEnginePage::loadFinished);
    ASSERT_EQ(ArtistStandIn::nextLoad(loads), true);
    auto view = show(browser);

    const QString message = QStringLiteral("Remove <b>Low Tide</b> from the album \"Harbour Lights\"? The song stays "
                                           "in your library and can be added again later.");
    // Has to come before the script runs, because confirm does not return until the box is
    // answered.
    answerNextMessageBox(QStringLiteral("Continue"));
    // The script's string is in single quotes, so the double quotes of the message pass through
    // unescaped. The value evaluated is what confirm returns to the page.
    EXPECT_EQ(ArtistStandIn::evaluate(browser.page(), QStringLiteral("confirm(%1)").arg(
                                                           "'Remove <b>Low Tide</b> from the album \"Harbour Lights\"? "
                                                           "The song stays in your library and can be added again later.'")),
              QVariant(true));
    // The heading is the application's own; the words of the page appear only in the informative
    // text, with the tags shown as plain characters.
    EXPECT_EQ(m_boxText, QStringLiteral("Vellumtide account"));
    EXPECT_EQ(m_boxInformative, message);
    EXPECT_TRUE(m_boxPlainText);
    EXPECT_EQ(m_boxButtons, (QStringList{"Continue", "Cancel"}));
    // The box belongs to the window that shows the page and blocks only that window.
    EXPECT_EQ(m_boxParentWindow, view->window());
    EXPECT_EQ(m_boxModality, Qt::WindowModal);

    answerNextMessageBox(QStringLiteral("Cancel"));
    EXPECT_EQ(ArtistStandIn::evaluate(browser.page(), QStringLiteral("confirm('Leave this page?')")), QVariant(false));
    EXPECT_EQ(m_boxInformative, QStringLiteral("Leave this page?"));

    // Without a window that shows the page nothing is asked.
    view.reset();
    // No answer is prepared this time. The call has to return false at once, as a box would wait
    // here for a click that never comes.
    EXPECT_FALSE(prompts->confirm(browser.page(), QStringLiteral("Leave this page?")));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ArtistWebViewTest, FileInputsChooseFilesThroughTheFileDialogs)
{
    standIn.serve("/dashboard/songs/new",
                  ArtistStandIn::page("Upload", "<input id=songs type=file multiple style='display:block;width:90%;height:120px'>"
                                                "<input id=folder type=file webkitdirectory "
                                                "style='display:block;width:90%;height:120px'>"));
    const QString song = standIn.folder.filePath(QStringLiteral("Low Tide.wav"));
    QFile file(song);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Four bytes are enough, since the test reads only the name and the number of the chosen
    // files.
    file.write("RIFF");
    file.close();
    // Of the two answers only the local file can reach the page, so the input ends up with one
    // file, not two.
    dialogs->enqueue({QUrl::fromLocalFile(song), QUrl(QStringLiteral("https://elsewhere.test/remote.wav"))});

    ArtistBrowser browser(standIn.setup(prompts), QStringLiteral("/dashboard/songs/new"));
    QSignalSpy loads(&browser.page(), &QWebEnginePage::loadFinished);
    ASSERT_EQ(ArtistStandIn::nextLoad(loads), true);
    auto view = show(browser);
    EXPECT_TRUE(painted(*view));
    saveScreen(*view);

    click(*view, "songs");
    // The choice reaches the page some time after the click, so the page is asked until its input
    // holds the file.
    ASSERT_TRUE(ArtistStandIn::waitUntil([&] {
        return ArtistStandIn::evaluate(browser.page(), QStringLiteral("document.getElementById('songs').files.length"))
                   .toInt() == 1;
    }));
    EXPECT_EQ(ArtistStandIn::evaluate(browser.page(), QStringLiteral("document.getElementById('songs').files[0].name")),
              QVariant(QStringLiteral("Low Tide.wav")));
    ASSERT_EQ(dialogs->asked().size(), 1);
    EXPECT_EQ(dialogs->asked().first().kind, FakeFileDialogs::Kind::openFiles);
    EXPECT_TRUE(dialogs->asked().first().request.multipleSelection);

    // A folder upload gets nothing and asks nothing.
    click(*view, "folder");
    // Shows that the folder input asked nothing. The songs' input asked once before and asks again
    // now, which makes two; a request from the folder input would come in between and be seen
    // here.
    click(*view, "songs");
    ASSERT_TRUE(ArtistStandIn::waitUntil([&] { return dialogs->asked().size() >= 2; }));
    EXPECT_EQ(dialogs->asked().size(), 2);
    EXPECT_TRUE(dialogs->asked().at(1).request.multipleSelection); // the songs' input asked again
    EXPECT_EQ(ArtistStandIn::evaluate(browser.page(), QStringLiteral("document.getElementById('folder').files.length")),
              QVariant(0));
}

// A screen reader reads the page through every view that shows it: the fields and buttons of the
// sign-in form are named in the tree below the view, and walking the tree (up to the window and
// down again) stays safe after a view goes and another shows the same page, as when the account
// sheet is closed with Escape and opened again.
TEST_F(ArtistWebViewTest, ScreenReadersReadThePageThroughEveryViewOfIt)
{
    standIn.serve("/dashboard/signin", ArtistStandIn::page("Sign in", "<form><label for=email>Email</label>"
                                                            "<input id=email type=email>"
                                                            "<button id=go type=button>Sign in</button></form>"
                                                            "<a href=\"/reset\">Reset your password</a>"));
    // Qt normally turns accessibility on only when an assistive tool asks for it, so the test does
    // so itself before the page and its view exist.
    QAccessible::setActive(true);
    {
        // The page's view is bound before the page loads, as the application binds it.
        ArtistBrowser browser(standIn.setup(prompts), std::nullopt);
        // Creates the view early, without showing it. The browser was given no address to start
        // with, so the load awaited below is the one begun by open.
        ArtistWebView::of(browser);
        QSignalSpy loads(&browser.page(), &QWebEnginePage::loadFinished);
        browser.open(QStringLiteral("/dashboard/signin"));
        ASSERT_EQ(ArtistStandIn::nextLoad(loads), true);

        // Collects the name of each element and those of its ancestors. The walk matters as much
        // as the result: it touches each node and its parents, which must still be valid.
        const auto names = [](QWidget& view) {
            QStringList said;
            for (const AccessibilityAudit::Element& element : AccessibilityAudit::elements(view)) {
                said << element.name;
                // What a walker does with each node: up to the top and back.
                said << AccessibilityAudit::ancestorNames(element.face);
            }
            return said;
        };
        ArtistWebView* first = nullptr;
        // The first round opens the sheet, and the other two put the same view into a new sheet
        // after the old one is gone.
        for (int opening = 0; opening < 3; ++opening) {
            SCOPED_TRACE(opening);
            // A sheet holding a place for the page, as the account sheet does.
            auto sheet = std::make_unique<QDialog>();
            auto* place = new ArtistWebViewSlot(browser, sheet.get());
            auto* layout = new QVBoxLayout(sheet.get());
            layout->addWidget(place);
            sheet->resize(720, 480);
            sheet->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
            ArtistWebView* view = place->view();
            ASSERT_TRUE(view);
            if (!first)
                first = view;
            // Compares addresses: each new slot must take over the existing view instead of making
            // another for the same page.
            EXPECT_EQ(view, first) << "one view for the page's whole life";
            EXPECT_TRUE(painted(*view));
            QStringList said;
            // The page's accessible nodes may appear later than its picture, so the whole sheet is
            // read again on each try until all three names are there. The last reading is printed
            // if they never come.
            const bool read = QTest::qWaitFor(
                [&] {
                    said = names(*sheet);
                    return said.contains(QStringLiteral("Sign in")) && said.contains(QStringLiteral("Email")) &&
                           said.contains(QStringLiteral("Reset your password"));
                },
                ArtistStandIn::waitMs);
            EXPECT_TRUE(read) << said.join(QStringLiteral(" | ")).toStdString();
            if (opening == 0)
                saveScreen(*sheet);
            QTest::keyClick(sheet.get(), Qt::Key_Escape);
            // Deleting the sheet deletes its child widgets, the slot among them. The view must
            // have left the sheet by then, because it is used on its own right after this.
            sheet.reset();
            // A walker that holds on to the page's nodes reads them with no view shown.
            names(*first);
            // Lets events left over from the closed sheet run before the next one takes the view.
            QTest::qWait(50);
        }
    }
    // Comes after the inner block, so the browser and its page are destroyed while accessibility
    // is still on, and that path is exercised too.
    QAccessible::setActive(false);
}
