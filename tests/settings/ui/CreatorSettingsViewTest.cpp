/*
 * Drives the settings view and its window as a user would, with clicks, key presses and picker
 * choices, and checks what lands in the preferences or in the lent design. Preference controls
 * write to the in-memory UserDefaults and follow changes made there by others. The timeline group
 * exists only while an editor is attached to the shared CreatorTimelineSettingsContext; its
 * pickers write through that binding, and the refresh that follows updates the view. Sheets, the
 * guide link and the context are reached through static state, so the tests put them back
 * afterwards.
 */
#include "settings/ui/CreatorSettingsView.h"

#include "settings/ui/CreatorOutputSettings.h"
#include "settings/ui/CreatorSettingsSheets.h"
#include "settings/ui/CreatorSettingsWindow.h"
#include "settings/ui/CreatorUserGuideLink.h"
#include "ui/AccessibleLabel.h"
#include "ui/DisclosureGroup.h"
#include "base/DesktopServices.h"
#include "base/UserDefaults.h"
#include "model/CreatorPreferences.h"

#include "support/AccessibilityAudit.h"
#include "support/LayoutFaults.h"
#include "support/ScreenGrab.h"

#include "PickerInput.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

using D = VideoDestination;

// The texts of the labels and buttons the view shows.
QStringList texts(const QWidget& view)
{
    QStringList all;
    for (const QLabel* label : view.findChildren<QLabel*>()) {
        // Visibility is judged relative to the view, so texts count even before the view itself is
        // shown, while hidden children are left out.
        if (label->isVisibleTo(&view))
            all.append(label->text());
    }
    for (const QAbstractButton* button : view.findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(&view))
            all.append(button->text());
    }
    return all;
}

bool flag(const QString& key)
{
    // A missing key also reads as false here, unlike in the view, which applies each preference's
    // default.
    return UserDefaults::standard().value(key).toBool();
}

class CreatorSettingsViewTest : public ::testing::Test {
protected:
    void SetUp() override { UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>()); }
    void TearDown() override
    {
        // The context is shared by the whole process, so an editor left attached would show its
        // project in the next test's view.
        context.detach(editor);
        // Registrations are static as well, and the first test expects the sheet buttons to be
        // disabled.
        CreatorSettingsSheets::registerImportSettings(nullptr);
        CreatorSettingsSheets::registerFontLibrary(nullptr);
        UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
    }

    // Lends the design as an editor does: every write comes back as a refresh.
    void attach(VideoDesign& design)
    {
        context.attach(editor, {[&design] { return design; }, [this, &design](const VideoDesign& next) {
                                    // The design is stored before the refresh, because the refresh
                                    // makes the view read it again through the getter.
                                    design = next;
                                    context.refresh(editor);
                                }});
    }

    // The window over a project with two formats, every group open, active.
    void openWithEveryGroup(CreatorSettingsWindow& window)
    {
        project.destinations = {D::tikTok, D::youtube};
        project.setTimelineSettings(1080, 30);
        attach(project);
        window.view().newProjectGroup()->header()->click();
        window.view().advancedGroup()->header()->click();
        window.show();
        window.activateWindow();
        // A fatal failure returns only from this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    CreatorTimelineSettingsContext& context = CreatorTimelineSettingsContext::shared();
    QUuid editor = QUuid::createUuid();
    // A member rather than a local, since the binding in the shared context refers to it until it
    // is detached.
    VideoDesign project;
};

TEST_F(CreatorSettingsViewTest, ShowsDefaultsAndWritesEveryPreference)
{
    CreatorSettingsView view;
    EXPECT_EQ(view.size(), QSize(550, 680));
    // Without a callback there is no Done button, and with no editor attached no timeline group.
    EXPECT_EQ(view.doneButton(), nullptr);
    EXPECT_EQ(view.timelineGroup(), nullptr);
    EXPECT_TRUE(texts(view).contains(QStringLiteral("Editor settings")));
    EXPECT_FALSE(view.sectionHelpToggle()->isChecked());
    EXPECT_FALSE(view.safeAreasToggle()->isChecked());
    EXPECT_TRUE(view.thumbnailsToggle()->isChecked());
    EXPECT_EQ(items(view.newResolutionPicker()), QStringList({"720p", "1080p · recommended", "2160p · 4K"}));
    EXPECT_EQ(view.newResolutionPicker()->currentText(), QStringLiteral("1080p · recommended"));
    EXPECT_EQ(items(view.newRatePicker()), QStringList({"24 fps", "30 fps", "60 fps"}));
    EXPECT_EQ(view.newRatePicker()->currentText(), QStringLiteral("30 fps"));
    EXPECT_EQ(items(view.previewQualityPicker()), QStringList({"Low · 360p", "Standard · 540p", "High · 720p"}));
    EXPECT_EQ(view.previewQualityPicker()->currentText(), QStringLiteral("Standard · 540p"));
    for (const CreatorFontCategory category : allCases<CreatorFontCategory>())
        EXPECT_EQ(view.fontToggle(category)->isChecked(), CreatorFontCategories::enabledByDefault(category));
    EXPECT_FALSE(view.newProjectGroup()->isExpanded());
    EXPECT_FALSE(view.compatibilityGroup()->isExpanded());
    // No sheet registered: their buttons wait.
    EXPECT_FALSE(view.fontLibraryButton()->isEnabled());
    EXPECT_FALSE(view.importSettingsButton()->isEnabled());
    view.show();
    saveScreenInEachAppearance([] { return std::make_unique<CreatorSettingsView>(); });

    const auto click = [&view](QAbstractButton* button) {
        view.ensureWidgetVisible(button);
        // Clicks near the left edge, on the check mark: a wide check box does not react to clicks
        // in the empty space right of its text.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    };
    click(view.sectionHelpToggle());
    click(view.safeAreasToggle());
    click(view.thumbnailsToggle());
    EXPECT_TRUE(flag(QStringLiteral("creator.sectionHelp")));
    EXPECT_TRUE(flag(QStringLiteral("creator.safeAreas")));
    EXPECT_FALSE(flag(QStringLiteral("creator.timelineThumbnails")));
    for (const CreatorFontCategory category : allCases<CreatorFontCategory>()) {
        click(view.fontToggle(category));
        // Each toggle was at its default, so one click must store the opposite.
        EXPECT_EQ(flag(CreatorFontCategories::key(category)), !CreatorFontCategories::enabledByDefault(category));
    }

    view.newProjectGroup()->header()->click();
    choose(view.newResolutionPicker(), QStringLiteral("2160p · 4K"));
    choose(view.newRatePicker(), QStringLiteral("60 fps"));
    choose(view.previewQualityPicker(), QStringLiteral("High · 720p"));
    // Read by literal key, so renaming a stored key, which would lose choices already saved, fails
    // here.
    EXPECT_EQ(UserDefaults::standard().integer(QStringLiteral("creator.timelineShortEdge")), 2160);
    EXPECT_EQ(UserDefaults::standard().integer(QStringLiteral("creator.timelineFPS")), 60);
    EXPECT_EQ(UserDefaults::standard().integer(QStringLiteral("creator.defaultPreviewShortEdge")), 720);

    // A change made elsewhere shows at once.
    UserDefaults::standard().setValue(QStringLiteral("creator.sectionHelp"), false);
    EXPECT_FALSE(view.sectionHelpToggle()->isChecked());
    // 541 matches none of 360, 540 and 720, so the picker shows no choice instead of the nearest
    // one.
    UserDefaults::standard().setValue(CreatorPreferences::previewQualityKey, 541);
    EXPECT_EQ(view.previewQualityPicker()->currentIndex(), -1);

    view.compatibilityGroup()->header()->click();
    // Delivers the posted layout requests, so the scroll bar's maximum counts the opened group.
    QCoreApplication::sendPostedEvents();
    const QStringList shown = texts(view);
    EXPECT_TRUE(shown.contains(QStringLiteral("This build: Linux on x86_64")));
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    saveScreen(view, QStringLiteral("expanded"));
}

TEST_F(CreatorSettingsViewTest, DoneOnlyInTheSheetFormAndReturnAnswersIt)
{
    int done = 0;
    CreatorSettingsView view([&done] { ++done; });
    ASSERT_NE(view.doneButton(), nullptr);
    EXPECT_EQ(view.doneButton()->text(), QStringLiteral("Done"));
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    view.sectionHelpToggle()->setFocus();
    // Return goes to a check box, not to the button, and must still count as Done.
    QTest::keyClick(view.sectionHelpToggle(), Qt::Key_Return);
    EXPECT_EQ(done, 1);
    QTest::mouseClick(view.doneButton(), Qt::LeftButton);
    EXPECT_EQ(done, 2);
    saveScreen(view);
}

TEST_F(CreatorSettingsViewTest, TheCurrentTimelineGroupFollowsTheAttachedEditor)
{
    VideoDesign design;
    design.destinations = {D::tikTok, D::youtube};
    design.setTimelineSettings(1080, 60);
    CreatorSettingsView view;
    view.show();
    // Must be absent before the attach, so that what follows shows an open view picking the group
    // up.
    ASSERT_EQ(view.timelineGroup(), nullptr);

    attach(design);
    ASSERT_NE(view.timelineGroup(), nullptr);
    EXPECT_TRUE(texts(*view.timelineGroup()).contains(QStringLiteral("CURRENT VIDEO TIMELINE")));
    EXPECT_EQ(items(view.timelineResolutionPicker()), QStringList({"720p", "1080p · default", "2160p · 4K"}));
    EXPECT_EQ(view.timelineResolutionPicker()->currentText(), QStringLiteral("1080p · default"));
    EXPECT_EQ(view.timelineRatePicker()->currentText(), QStringLiteral("60 fps"));
    EXPECT_EQ(view.outputLines(), QStringList({"9:16 · 1080 × 1920 · 60 fps", "16:9 · 1920 × 1080 · 60 fps"}));
    // One block per destination, in the order of `destinations`; the indexes below rely on that.
    ASSERT_EQ(view.outputSettings().size(), 2);
    EXPECT_EQ(view.outputSettings()[0]->destination(), D::tikTok);
    EXPECT_EQ(view.outputSettings()[1]->destination(), D::youtube);

    // The write passes through the setter given in attach(): design replaced, context refreshed,
    // output lines read again from the new design.
    choose(view.timelineResolutionPicker(), QStringLiteral("2160p · 4K"));
    EXPECT_EQ(design.timelineShortEdge, 2160);
    EXPECT_EQ(design.timelineFPS, 60);
    EXPECT_EQ(view.outputLines(), QStringList({"9:16 · 2160 × 3840 · 60 fps", "16:9 · 3840 × 2160 · 60 fps"}));
    choose(view.timelineRatePicker(), QStringLiteral("24 fps"));
    // Changing the rate leaves the 2160 chosen a moment ago, so each write starts from the latest
    // design and not from a stale copy.
    EXPECT_EQ(design.timelineFPS, 24);
    EXPECT_EQ(design.timelineShortEdge, 2160);

    view.advancedGroup()->header()->click();
    EXPECT_EQ(items(view.playbackDetailPicker()), QStringList({"Low · 360p", "Standard · 540p", "High · 720p"}));
    choose(view.playbackDetailPicker(), QStringLiteral("Low · 360p"));
    EXPECT_EQ(design.previewShortEdge, 360);
    // An output block writes through the same binding, and the lines follow.
    choose(view.outputSettings()[1]->resolutionPicker(), QStringLiteral("720p"));
    // 720 as the short edge of 16:9 gives 720 × 16 / 9 = 1280 wide; the 24 fps chosen above stays.
    EXPECT_EQ(view.outputLines()[1], QStringLiteral("16:9 · 1280 × 720 · 24 fps"));
    QCoreApplication::sendPostedEvents(); // the layout settles as on the next turn of the event loop
    view.verticalScrollBar()->setValue(0);
    saveScreen(view);

    // Detached while `design` is still alive, since the binding refers to it.
    context.detach(editor);
    EXPECT_EQ(view.timelineGroup(), nullptr);
    EXPECT_FALSE(texts(view).contains(QStringLiteral("CURRENT VIDEO TIMELINE")));
}

TEST_F(CreatorSettingsViewTest, RegisteredSheetsOpenOverTheView)
{
    QString selection;
    CreatorSettingsSheets::registerImportSettings([](QWidget* parent, std::function<void()> onDone) {
        auto* sheet = new QDialog(parent);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), sheet);
        // The sheet reports through onDone and does not close itself; hiding and deleting it is
        // left to the view.
        QObject::connect(cancel, &QPushButton::clicked, sheet, [onDone] { onDone(); });
        return sheet;
    });
    CreatorSettingsSheets::registerFontLibrary([&selection](QWidget* parent, EditorBinding<QString> font) {
        // Both halves of the binding are used: get() must yield the current sample font and set()
        // must reach the view.
        selection = font.get();
        font.set(QStringLiteral("Bungee-Regular"));
        return new QDialog(parent);
    });
    CreatorSettingsView view;
    view.show();
    ASSERT_TRUE(view.importSettingsButton()->isEnabled());
    view.importSettingsButton()->click();
    // A QPointer turns null when the dialog is destroyed, which is what the last check on the
    // sheet relies on.
    QPointer<QDialog> sheet = view.findChild<QDialog*>();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    sheet->findChild<QPushButton*>()->click();
    EXPECT_FALSE(sheet->isVisible());
    // Hiding is immediate but deletion is deferred; this runs the pending deletions now instead of
    // waiting for the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sheet.isNull());

    view.fontLibraryButton()->click();
    EXPECT_EQ(selection, QStringLiteral("Anton-Regular"));
    EXPECT_EQ(view.sampleFont(), QStringLiteral("Bungee-Regular"));
}

TEST_F(CreatorSettingsViewTest, TheGuideLinkOpensTheShippedGuideOrSaysItIsUnavailable)
{
    QTemporaryDir folder;
    auto desktop = std::make_shared<FakeDesktopServices>();
    CreatorUserGuideLink::setDesktop(desktop);
    CreatorUserGuideLink::setResourceFolder(folder.path());
    CreatorSettingsView view;
    view.show();
    QToolButton* link = nullptr;
    for (QToolButton* each : view.findChildren<QToolButton*>()) {
        if (each->toolTip() == QStringLiteral("Open the user guide"))
            link = each;
    }
    ASSERT_NE(link, nullptr);

    QString alert;
    // The alert is modal and would hold click() until closed. The timer is queued first and fires
    // inside the alert's own event loop, where it notes the text and accepts the box; if no alert
    // comes up, `alert` stays empty and the comparison fails.
    QTimer::singleShot(0, [&alert] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            alert = box->text() + QStringLiteral(" | ") + box->informativeText();
            box->accept();
        }
    });
    link->click();
    EXPECT_EQ(alert, QStringLiteral("User guide unavailable | Reinstall the latest app build to restore its local guide."));
    EXPECT_TRUE(desktop->opened().isEmpty());

    // The guide is added while the view is open, so the link has to look for the file at each
    // click.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("UserGuide")));
    QFile guide(folder.filePath(QStringLiteral("UserGuide/index.html")));
    ASSERT_TRUE(guide.open(QIODevice::WriteOnly));
    guide.write("<html></html>");
    guide.close();
    link->click();
    QTest::qWait(20); // the opening finishes on the event loop
    ASSERT_EQ(desktop->opened().size(), 1);
    EXPECT_EQ(desktop->opened()[0], QUrl::fromLocalFile(guide.fileName()));

    // Both settings are static and outlive the test, so its temporary folder and fake must not
    // stay in them.
    CreatorUserGuideLink::setResourceFolder({});
    CreatorUserGuideLink::setDesktop(nullptr);
}

} // namespace

// In the settings window a screen reader says each picker's title with its value, names every
// control, and the keyboard reaches them all.
TEST_F(CreatorSettingsViewTest, AScreenReaderHearsEachPickerByTitleAndValueAndTheKeyboardReachesAll)
{
    CreatorSettingsWindow window;
    CreatorSettingsView& view = window.view();
    ASSERT_NO_FATAL_FAILURE(openWithEveryGroup(window));

    struct Picker {
        QComboBox* picker;
        QString label;
    };
    const Picker pickers[] = {
        {view.newResolutionPicker(), QStringLiteral("Resolution")},
        {view.newRatePicker(), QStringLiteral("Frame rate")},
        {view.previewQualityPicker(), QStringLiteral("New project preview quality")},
        {view.timelineResolutionPicker(), QStringLiteral("Resolution")},
        {view.timelineRatePicker(), QStringLiteral("Frame rate")},
        {view.playbackDetailPicker(), QStringLiteral("Playback detail")},
        {view.outputSettings()[0]->resolutionPicker(), QStringLiteral("Resolution")},
    };
    for (const Picker& each : pickers) {
        ASSERT_TRUE(each.picker);
        SCOPED_TRACE(each.label.toStdString());
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(each.picker);
        ASSERT_TRUE(face);
        EXPECT_EQ(accessibleLabel(each.picker), each.label) << "the label a screen reader says";
        // For the timeline rate picker the label is "Frame rate" and the value "30 fps".
        EXPECT_EQ(face->text(QAccessible::Value), each.picker->currentText()) << "and the value";
    }
    const QStringList faults = AccessibilityAudit::audit(
        window, QStringLiteral("Settings"),
        {QStringLiteral("Clip thumbnails"), QStringLiteral("Section hover explanations"),
         QStringLiteral("Preview safe-area guides"), QStringLiteral("Resolution"), QStringLiteral("Frame rate"),
         QStringLiteral("New project preview quality")});
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    // TearDown detaches too, which then does nothing; here the window is still alive and drops its
    // timeline group first.
    context.detach(editor);
}

// On a 1280 x 720 screen the window opens whole, every group open, and its content scrolls to the
// control the keyboard is on.
TEST_F(CreatorSettingsViewTest, TheWindowFitsALaptopScreenAndScrollsToTheFocusedControl)
{
    CreatorSettingsWindow window;
    CreatorSettingsView& view = window.view();
    ASSERT_NO_FATAL_FAILURE(openWithEveryGroup(window));
    EXPECT_LE(window.height(), 680);
    EXPECT_LE(window.width(), 1280);
    EXPECT_EQ(layoutFaults(window), QStringList());
    // If everything fitted, no scrolling would be needed and the walk below would prove nothing.
    ASSERT_GT(view.widget()->height(), view.viewport()->height()) << "the open groups are taller than the window";

    QWidget* first = QApplication::focusWidget();
    ASSERT_TRUE(first);
    QSet<QWidget*> met;
    int deepest = 0;
    // Tab cycles round the window, so the walk ends at the first control met twice; 200 only
    // bounds it if that never happens.
    for (int step = 0; step < 200; ++step) {
        // Read before the repeat check, so the scroll caused by the last Tab is counted too.
        deepest = std::max(deepest, view.verticalScrollBar()->value());
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        if (met.contains(focus))
            break;
        met.insert(focus);
        // Controls outside the scrolled content have no place in the viewport and are not checked.
        if (view.widget()->isAncestorOf(focus)) {
            const QRect shown = QRect(focus->mapTo(view.viewport(), QPoint(0, 0)), focus->size());
            // A partial overlap is enough; only a control wholly out of sight fails.
            EXPECT_TRUE(view.viewport()->rect().intersects(shown))
                << focus->metaObject()->className() << " " << focus->accessibleName().toStdString()
                << " is focused out of sight";
        }
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    EXPECT_GT(deepest, 0) << "Tab scrolled down to the last controls";
    saveScreen(window, QStringLiteral("scrolled"));
    context.detach(editor);
}
