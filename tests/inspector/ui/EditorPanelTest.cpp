/*
 * Checks a floating panel that follows a boolean flag kept by its owner. The panel reads the flag
 * when update() is called, so the tests set the flag first and then call update(), as an owner
 * would. In the other direction the panel writes the flag only after its close button is pressed,
 * and it does so on a later turn of the event loop. The window and its content are made on the
 * first show and then reused until the owner window is destroyed.
 */
#include "inspector/ui/EditorPanel.h"

#include "inspector/ui/EffectSlider.h"
#include "inspector/ui/EffectSlotHeader.h"

#include "support/LayoutFaults.h"
#include "support/ScreenGrab.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <memory>

namespace {

// A content that counts its refreshes.
class CountingContent final : public EditorPanelContent {
public:
    using EditorPanelContent::EditorPanelContent;
    void refresh() override { ++refreshes; }
    // Stays 0 through the first show, since a new content is not refreshed; each later update
    // while the panel is shown adds one.
    int refreshes = 0;
};

// An owner window, the flag it keeps and the writes the panel made to it.
struct Owner {
    // The anchor is a child of the window, so destroying the window takes the anchor and the panel
    // attached to it along.
    Owner(QRect frame = QRect(20, 30, 600, 400)) : window(std::make_unique<QWidget>())
    {
        window->setGeometry(frame);
        auto* layout = new QVBoxLayout(window.get());
        anchor = new QWidget(window.get());
        layout->addWidget(anchor);
    }

    bool show()
    {
        // Activation is part of showing because the tests compare the active window; the result is
        // false if the window doesn't become active in time.
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get());
    }

    // A panel anchored in the owner whose flag is `presented`.
    EditorPanel* panel(QString title = QStringLiteral("Adjustments"), QSize size = {500, 450})
    {
        return new EditorPanel(anchor,
                               {[this] { return presented; },
                                [this](const bool& next) {
                                    presented = next;
                                    writes.append(next);
                                }},
                               std::move(title), size, [this](QWidget* parent) {
                                   // Runs when the panel first needs its content, not when the
                                   // panel is constructed, so `made` and `content` keep their
                                   // initial values until the first show.
                                   ++made;
                                   content = new CountingContent(parent);
                                   return content;
                               });
    }

    std::unique_ptr<QWidget> window;
    QWidget* anchor = nullptr;
    bool presented = false;
    // Holds the panel's writes alone, because the tests assign `presented` directly.
    QList<bool> writes;
    int made = 0;
    CountingContent* content = nullptr;
};

// What the window's close button sends: a close event to the platform window.
void pressCloseButton(QWidget* window)
{
    // A window has a platform handle only after it has been created natively, so show the panel
    // before calling this.
    QCloseEvent event;
    QCoreApplication::sendEvent(window->windowHandle(), &event);
}

} // namespace

TEST(EditorPanelTest, ShowsWhileTheFlagIsTrueAndHidesWithoutClosingWhenItTurnsFalse)
{
    Owner owner;
    ASSERT_TRUE(owner.show());
    EditorPanel* panel = owner.panel();
    panel->update();
    EXPECT_EQ(panel->window(), nullptr) << "nothing is made while the flag is false";
    EXPECT_EQ(owner.made, 0);

    owner.presented = true;
    panel->update();
    // A guarded pointer, so later checks can tell a hidden window from a deleted one.
    QPointer<QWidget> window = panel->window();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->objectName(), QStringLiteral("vellumtide.editor-panel"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Adjustments"));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // With this attribute set, Qt would delete the window on closing, and the next show could not
    // bring the same one back.
    EXPECT_FALSE(window->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(window->windowHandle()->transientParent(), owner.window->windowHandle());
    // Beside the owner: its right edge 12 inside the owner's, its top 12 below the screen's.
    const QRect available = owner.window->screen()->availableGeometry();
    const QRect ownerFrame = owner.window->frameGeometry();
    // With a frame no wider than the window, this gives x = 20 + 600 - 500 - 12 = 108. The height
    // comes from the screen and not from the owner, so the owner's y of 30 has no influence.
    EXPECT_EQ(window->frameGeometry().topLeft(),
              QPoint(ownerFrame.x() + ownerFrame.width() - 500 - 12, available.top() + 12));
    EXPECT_EQ(window->size(), QSize(500, 450));
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(owner.made, 1);
    EXPECT_EQ(owner.content->refreshes, 0) << "a new content needs no refresh";

    // Every update while shown refreshes the content and leaves the focus where it is.
    owner.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(owner.window.get()));
    panel->update();
    EXPECT_EQ(owner.content->refreshes, 1);
    EXPECT_EQ(QApplication::activeWindow(), owner.window.get());

    owner.presented = false;
    panel->update();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(panel->isShown());
    EXPECT_EQ(panel->window(), window.data()) << "hidden, not closed";

    owner.presented = true;
    panel->update();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << "shown again in front and active";
    EXPECT_EQ(panel->window(), window.data());
    EXPECT_EQ(owner.made, 1) << "the content is made once";
    EXPECT_TRUE(owner.writes.isEmpty()) << "the panel writes the flag only when the user closes it";
    saveScreen(*window);
}

TEST(EditorPanelTest, TheCloseButtonClearsTheFlagOnTheNextTurnAndTheNextShowBringsBackTheSameWindow)
{
    Owner owner;
    ASSERT_TRUE(owner.show());
    EditorPanel* panel = owner.panel();
    owner.presented = true;
    panel->update();
    QPointer<QWidget> window = panel->window();
    ASSERT_TRUE(window);
    CountingContent* content = owner.content;
    // Where the user moved and sized it.
    window->setGeometry(150, 90, 420, 300);
    // Read back from the window, so the later comparison uses the geometry it really has.
    const QRect left = window->geometry();

    pressCloseButton(window);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(owner.presented) << "still true until the next turn of the event loop";
    EXPECT_TRUE(owner.writes.isEmpty());
    // Lets the deferred write run: the flag turns false with a single entry in the log. The update
    // that follows then agrees with a window that is already hidden.
    QCoreApplication::processEvents();
    EXPECT_FALSE(owner.presented);
    EXPECT_EQ(owner.writes, QList<bool>{false});
    panel->update();
    ASSERT_TRUE(window) << "closing keeps the window";
    EXPECT_FALSE(window->isVisible());

    owner.presented = true;
    panel->update();
    EXPECT_EQ(panel->window(), window.data());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->geometry(), left);
    EXPECT_EQ(panel->content(), content);
    EXPECT_EQ(owner.made, 1);
}

TEST(EditorPanelTest, DestroyingTheOwnerClosesThePanelAndNeverWritesTheFlag)
{
    struct Case {
        const char* what;
        // In this case a write of the flag is still pending when the owner goes, and it must be
        // dropped with the panel.
        bool closedFirst; // the user pressed the close button just before
    };
    for (const Case c : {Case{"shown", false}, Case{"closed by the user in the same turn", true}}) {
        SCOPED_TRACE(c.what);
        Owner owner;
        ASSERT_TRUE(owner.show());
        QPointer<EditorPanel> panel = owner.panel();
        owner.presented = true;
        panel->update();
        QPointer<QWidget> window = panel->window();
        QPointer<QWidget> content = panel->content();
        ASSERT_TRUE(window);
        if (c.closedFirst)
            pressCloseButton(window);

        // Takes down the anchor, the panel, the window and the content at once; the guarded
        // pointers show that none of them is left.
        owner.window.reset();
        EXPECT_FALSE(panel);
        EXPECT_FALSE(window);
        EXPECT_FALSE(content);
        // Gives a write that was still queued its chance to run, so that the checks below would
        // catch it.
        QCoreApplication::processEvents();
        EXPECT_TRUE(owner.presented);
        EXPECT_TRUE(owner.writes.isEmpty());
    }
}

TEST(EditorPanelTest, TheSizeIsReadOnceAndTheTitleOnEveryUpdate)
{
    struct Case {
        QSize asked;
        QSize minimum;
    };
    // The minimum width is the asked width but at most 330: 300 stays 300 and 620 becomes 330. The
    // minimum height is 260 in each case, even where only 200 was asked for.
    for (const Case c : {Case{{300, 400}, {300, 260}}, Case{{620, 720}, {330, 260}}, Case{{330, 200}, {330, 260}}}) {
        SCOPED_TRACE(testing::Message() << c.asked.width() << " x " << c.asked.height());
        Owner owner;
        ASSERT_TRUE(owner.show());
        EditorPanel* panel = owner.panel(QStringLiteral("Equalizer"), c.asked);
        owner.presented = true;
        panel->update();
        QWidget* window = panel->window();
        ASSERT_TRUE(window);
        EXPECT_EQ(window->minimumSize(), c.minimum);
        const QSize shown = window->size();
        // The size is first cut to the screen and then raised to the minimum, so the minimum wins.
        // A request of 330 x 200 opens at 330 x 260.
        EXPECT_EQ(shown, c.asked.boundedTo(window->screen()->availableGeometry().size()).expandedTo(c.minimum));

        // The new size has no effect once the window exists, while the new title waits for the
        // next update.
        panel->setSize({700, 500});
        panel->setTitle(QStringLiteral("Compressor"));
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Equalizer")) << "renamed on the next update";
        panel->update();
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Compressor"));
        EXPECT_EQ(window->size(), shown);
        EXPECT_EQ(window->minimumSize(), c.minimum);
    }
}

TEST(EditorPanelTest, TwoOwnersGiveTwoIndependentPanels)
{
    Owner first(QRect(10, 10, 500, 400));
    Owner second(QRect(200, 150, 500, 400));
    ASSERT_TRUE(first.show());
    ASSERT_TRUE(second.show());
    EditorPanel* a = first.panel(QStringLiteral("Reverb"));
    EditorPanel* b = second.panel(QStringLiteral("Delay"));
    first.presented = second.presented = true;
    a->update();
    b->update();
    ASSERT_TRUE(a->window() && b->window());
    EXPECT_NE(a->window(), b->window());
    // Both windows carry the same object name, so a search by name can't tell one panel from the
    // other.
    EXPECT_EQ(a->window()->objectName(), QStringLiteral("vellumtide.editor-panel"));
    EXPECT_EQ(b->window()->objectName(), QStringLiteral("vellumtide.editor-panel"));

    // Closing the first must clear only its own owner's flag and leave the second panel on screen.
    pressCloseButton(a->window());
    QCoreApplication::processEvents();
    EXPECT_FALSE(first.presented);
    EXPECT_TRUE(second.presented);
    EXPECT_TRUE(b->isShown());
}

TEST(EditorPanelTest, AShownPanelHidesWhileTheApplicationIsInactive)
{
    Owner owner;
    ASSERT_TRUE(owner.show());
    EditorPanel* panel = owner.panel();
    owner.presented = true;
    panel->update();
    QWidget* window = panel->window();
    ASSERT_TRUE(window);

    // The handler is called directly, so the test doesn't depend on the desktop really
    // deactivating the application.
    panel->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(window->isVisible());
    panel->update();
    EXPECT_FALSE(window->isVisible()) << "it comes back with the application, not before";
    panel->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(window->isVisible());
    // Hiding along with the application is not the user closing the panel, so the flag keeps its
    // value; that is what lets the panel come back.
    EXPECT_TRUE(owner.writes.isEmpty());

    // A panel the flag hid stays hidden when the application comes back, and so does one whose flag
    // turned false while the application was away.
    owner.presented = false;
    panel->update();
    panel->applicationStateChanged(Qt::ApplicationInactive);
    panel->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_FALSE(window->isVisible());

    owner.presented = true;
    panel->update();
    // The hidden state is handled like the inactive one. The flag changes in between, so the panel
    // must go by its present value on return and not by what was shown before.
    panel->applicationStateChanged(Qt::ApplicationHidden);
    owner.presented = false;
    panel->update();
    panel->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_FALSE(window->isVisible());
}

TEST(EditorPanelTest, APanelOfEffectControlsLaysOutWithoutFaults)
{
    Owner owner(QRect(0, 0, 700, 560));
    ASSERT_TRUE(owner.show());
    bool enabled = true;
    double amount = 0.35;
    double cutoff = 6500;
    // Built directly because Owner::panel() can only make a CountingContent. The flag is
    // constantly true and writes are ignored, since this test looks at the layout alone. The
    // factory returns a plain widget, so a content need not be an EditorPanelContent.
    auto* panel = new EditorPanel(
        owner.anchor, {[] { return true; }, [](const bool&) {}}, QStringLiteral("Equalizer"), {380, 300},
        [&](QWidget* parent) {
            auto* column = new QWidget(parent);
            auto* stack = new QVBoxLayout(column);
            stack->addWidget(new EffectSlotHeader({QStringLiteral("Equalizer"), 0, bindTo(enabled), true, [] {}, [] {},
                                                   [] {}, false, true, [] {}},
                                                  column));
            stack->addWidget(new EffectSlider(QStringLiteral("Amount"), bindTo(amount), {0, 1}, column));
            stack->addWidget(new EffectSlider(QStringLiteral("Cutoff frequency"), bindTo(cutoff), {2000, 12000}, column));
            // The stretch takes up the spare height and keeps the rows together at the top.
            stack->addStretch(1);
            return column;
        });
    panel->update();
    QWidget* window = panel->window();
    ASSERT_TRUE(window);
    EXPECT_EQ(layoutFaults(*window), QStringList());
    saveScreen(*window);
    // Repeats the check at the smallest size the user can reach; by the rule tested above, a panel
    // of 380 x 300 can shrink to 330 x 260.
    EXPECT_EQ(layoutFaultsAt(*window, window->minimumSize()), QStringList());
    saveScreen(*window, QStringLiteral("minimum"));
}
