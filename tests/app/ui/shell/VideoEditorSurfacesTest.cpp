/*
 * Opens the video and graphic editors through the shared surfaces factory and drives their panels,
 * sheets and popovers as a user would. Most tests build a small design in a temporary folder, wrap
 * it in a setup, open the editor, set a flag or selection on its session, and look up the widget
 * that this brings up. They then click in that widget and check the session's design and flags,
 * and in some tests what was written back through the setup. The small helpers at the top serve
 * the video editor tests.
 */
#include "app/ui/shell/VideoEditorSurfaces.h"

#include "assets/CreatorAssetLibraryStore.h"
#include "assets/CreatorAssetThumbnails.h"
#include "assets/ui/CreatorAssetLibrary.h"
#include "captions/CaptionTimingDocument.h"
#include "captions/ui/CaptionTimingWindow.h"
#include "captions/ui/CaptionTimingWorkspace.h"

#include "model/CaptionStyles.h"
#include "captions/ui/CaptionStyleLibrary.h"
#include "captions/ui/CaptionTrackStyleMenu.h"
#include "captions/ui/ClipCaptionSheet.h"
#include "editor/ui/EditorActionSheets.h"
#include "editor/ui/EditorContainers.h"
#include "editor/ui/EditorMaskWorkspace.h"
#include "editor/ui/EditorShortcutButton.h"
#include "editor/ui/EditorTransportBar.h"
#include "editor/ui/EditorWindowSheets.h"
#include "editor/ui/MixerWorkspace.h"
#include "editor/ui/VideoTimelineEditorView.h"
#include "graphics/ui/GraphicEditorView.h"
#include "hooks/ui/CreatorHookLibrary.h"
#include "hooks/ui/CreatorHookSheet.h"
#include "import/ui/MediaImportSettingsView.h"
#include "import/ui/ProjectMediaSheet.h"
#include "inspector/ui/AudioMixerChannelStrip.h"
#include "inspector/ui/CreatorProjectStyleEditor.h"
#include "inspector/ui/InspectorPanel.h"
#include "inspector/ui/MasterMixerStrip.h"
#include "inspector/ui/MixerParameterSlider.h"
#include "inspector/ui/OverlayTrackInspectorPage.h"
#include "inspector/ui/TrackInspectorPage.h"
#include "inspector/ui/VoiceoverSheet.h"
#include "viewer/ui/DestinationSheetContent.h"
#include "viewer/ui/ViewerActions.h"
#include "viewer/ui/ViewerWorkspace.h"
#include "model/VideoAudioClip.h"
#include "model/VideoClip.h"
#include "reframe/ui/ReframeInspectorPage.h"
#include "reframe/ui/ReframeKeyframeEditor.h"
#include "ui/DisclosureGroup.h"

#include <QAccessible>

#include "base/UserDefaults.h"

#include "support/AccessibilityAudit.h"
#include "support/ScopedMemoryDefaults.h"
#include "support/ScreenGrab.h"
#include "ui/AccessibleLabel.h"
#include "ui/SheetParts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A design holding one two-second video clip from the folder's "clip.mov".
VideoDesign oneClipDesign(const QTemporaryDir& folder)
{
    VideoDesign design;
    VideoMediaReference source;
    source.path = folder.filePath("clip.mov");
    design.clips.append(VideoClip(source, 2));
    return design;
}

// A setup showing the design, with the folder as its output.
VideoEditorSetup editorSetup(const VideoDesign& design, const QTemporaryDir& folder)
{
    VideoEditorSetup setup;
    // The getter holds its own copy, so it keeps giving the starting design whatever the editor
    // changes. Later edits are read from the session, or from a setDesign callback that the test
    // adds to the setup.
    setup.design = [design] { return design; };
    setup.outputDirectory = QUrl::fromLocalFile(folder.path());
    return setup;
}

// Opens the video editor of the setup into the surface; its timeline view, or null.
VideoTimelineEditorView* openEditor(std::unique_ptr<QWidget>& surface, const VideoEditorSetup& setup)
{
    // An editor already held by the surface is destroyed here. The surface keeps ownership, so the
    // returned view is valid only until the surface is reset or goes out of scope.
    surface.reset(VideoEditorSurfaces::shared().videoEditor(setup, nullptr));
    return qobject_cast<VideoTimelineEditorView*>(surface.get());
}

// Shows the view at the size; whether it came on screen.
bool showAt(QWidget* view, QSize size)
{
    view->resize(size);
    view->show();
    return QTest::qWaitForWindowExposed(view);
}

// Presses the shortcut's flag and gives the popover it opens.
EditorPopover* pressShortcut(VideoTimelineEditorView* view, EditorShortcut shortcut)
{
    view->session().pressShortcut(shortcut, true);
    // Asks with the same flag value that was just pressed, and the result can be null, which the
    // callers check.
    return view->shortcutControls().popover(shortcut, true);
}

// Presses the shortcut's flag and finds the library in the popover it opens, once on screen.
template <typename Library>
void openLibrary(VideoTimelineEditorView* view, EditorShortcut shortcut, EditorPopover*& popover, Library*& library)
{
    // A failed ASSERT leaves only this helper, not the test that called it. Callers therefore wrap
    // the call in ASSERT_NO_FATAL_FAILURE, or they would go on with a null popover or library.
    popover = pressShortcut(view, shortcut);
    ASSERT_NE(popover, nullptr);
    library = popover->findChild<Library*>();
    ASSERT_NE(library, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popover));
}

TEST(VideoEditorSurfaces, TheEditorsMediaAndImportSettingsSheetsAreFilled)
{
    // Locals are destroyed in reverse order, so with this declared first the editor goes before
    // the setup, the folder and these defaults. Keep the widget declared after them.
    const ScopedMemoryDefaults defaults;
    QTemporaryDir creation;
    const VideoEditorSetup setup = editorSetup(oneClipDesign(creation), creation);
    std::unique_ptr<QWidget> widget;
    auto* view = openEditor(widget, setup);
    ASSERT_TRUE(view);
    VideoTimelineEditorSession& session = view->session();
    // The viewer column, with the transport at its foot, and the viewer actions in the top row.
    auto* viewer = view->viewerPane()->findChild<ViewerWorkspace*>();
    ASSERT_TRUE(viewer);
    // The transport bar has to be a direct child of the viewer, not merely somewhere below it.
    EXPECT_EQ(view->transportBar()->parentWidget(), viewer);
    EXPECT_TRUE(view->workspaceSwitch()->findChild<ViewerActions*>());

    session.setMediaVisible(true);
    QWidget* media = view->windowSheets().shown("media");
    ASSERT_TRUE(media);
    auto* sheet = media->findChild<ProjectMediaSheet*>();
    ASSERT_TRUE(sheet);
    // The design holds one clip from one file, which gives the sheet one row.
    EXPECT_EQ(sheet->rows().size(), 1);
    // The window is awaited before the grab and the click, as both need it on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(media));
    saveScreen(*media, "media");
    QTest::mouseClick(sheet->doneButton(), Qt::LeftButton);
    // The button has to clear the session's flag, not only hide the window, or the editor would
    // still count the sheet as open.
    EXPECT_FALSE(session.mediaVisible());

    session.setImportSettingsVisible(true);
    QWidget* settings = view->windowSheets().shown("importSettings");
    ASSERT_TRUE(settings);
    auto* content = settings->findChild<MediaImportSettingsView*>();
    ASSERT_TRUE(content);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
    saveScreen(*settings, "importSettings");
    // Leaves by the cancel button, which has to clear its flag just as the done button of the
    // media sheet does.
    QTest::mouseClick(content->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(session.importSettingsVisible());
}

TEST(VideoEditorSurfaces, MyOverlaysShowsTheLibraryAfreshEachTimeAndClosingCancelsItsImport)
{
    const ScopedMemoryDefaults defaults;
    QTemporaryDir creation;
    const VideoEditorSetup setup = editorSetup(VideoDesign{}, creation);
    std::unique_ptr<QWidget> widget;
    auto* view = openEditor(widget, setup);
    ASSERT_TRUE(view);
    VideoTimelineEditorSession& session = view->session();
    EditorPanel& overlays = view->windowSheets().overlaysPanel();

    session.setAssetLibraryVisible(true);
    ASSERT_TRUE(overlays.content());
    // A QPointer turns null when the library is deleted, so the wait further down can test for
    // that without touching a dead object.
    QPointer<CreatorAssetLibrary> library = overlays.content()->findChild<CreatorAssetLibrary*>();
    ASSERT_TRUE(library);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(overlays.window()));
    saveScreen(*overlays.window(), "overlays");
    // The search text is typed only to leave a trace: the library opened later must not show it.
    QTest::keyClicks(library->searchField(), "grain");
    EXPECT_EQ(library->state().search(), u"grain");

    // An import running as the pane closes is cancelled with the library panel.
    CreatorAssetLibraryStore& store = CreatorAssetLibraryStore::shared();
    QFile file(creation.filePath("grain.mov"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Seven bytes of text stand in the .mov file. The test needs an import that is under way, not
    // one that succeeds.
    file.write("overlay");
    file.close();
    // The store is shared and may already hold assets, so the count is compared with this one and
    // not with zero.
    const qsizetype before = store.assets().size();
    store.importFiles({QUrl::fromLocalFile(file.fileName())});
    // Checked right after the call, as an import that had already ended would leave nothing for
    // the closing to cancel.
    ASSERT_TRUE(store.importing());
    session.setAssetLibraryVisible(false);
    // Closing is not expected to finish at once: both the deletion of the library and the end of
    // the import are awaited, for up to 20 seconds. Only then does an unchanged asset count show
    // that nothing was added.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !library && !store.importing(); }, 20'000));
    EXPECT_EQ(store.assets().size(), before);

    session.setAssetLibraryVisible(true);
    auto* reopened = overlays.content()->findChild<CreatorAssetLibrary*>();
    ASSERT_TRUE(reopened);
    // The state and the field are checked separately, since a new field could be empty over an old
    // search, or the other way round.
    EXPECT_EQ(reopened->state().search(), QString());
    EXPECT_EQ(reopened->searchField()->text(), QString());
    session.setAssetLibraryVisible(false);
    // Thumbnails of a library left by other runs finish before the test ends.
    CreatorAssetThumbnails::queue().sync([] {});
    // Gives events posted to this thread a turn, and the second pass does the same for those
    // posted while the first one ran.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

TEST(VideoEditorSurfaces, MaskOpensTheMaskPanelInPlaceOfTheTimeline)
{
    const ScopedMemoryDefaults defaults;
    QTemporaryDir creation;
    const VideoEditorSetup setup = editorSetup(oneClipDesign(creation), creation);
    std::unique_ptr<QWidget> widget;
    auto* view = openEditor(widget, setup);
    ASSERT_TRUE(view);
    view->session().openCreativeWorkspace(CreatorEditingWorkspace::mask);
    // Opening the mask workspace also has to switch the editor to a single viewer, without a
    // separate call.
    EXPECT_TRUE(view->session().singleViewer());
    // The search starts at the current page of the lower pane, so a mask panel waiting on a hidden
    // page would not satisfy it.
    auto* panel = view->lowerPane()->currentWidget()->findChild<EditorMaskWorkspace*>();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->controls()) << "the clip is selected and the viewer shows an output";
    QTest::mouseClick(panel->backButton(), Qt::LeftButton);
    // The back button returns to the edit workspace through the session, which is the same state
    // that opened the panel.
    EXPECT_EQ(view->session().creativeWorkspace(), CreatorEditingWorkspace::edit);
}

TEST(VideoEditorSurfaces, TheMixerShowsTheMasterStripOverTheEditorsProject)
{
    const ScopedMemoryDefaults defaults;
    QTemporaryDir creation;
    VideoDesign design;
    design.masterGain = 0.5;
    VideoEditorSetup setup = editorSetup(design, creation);
    // Stays empty until the first write, so the check after the click also proves that the setup's
    // setDesign was called.
    std::optional<VideoDesign> stored;
    setup.setDesign = [&stored](const VideoDesign& next) { stored = next; };
    std::unique_ptr<QWidget> widget;
    auto* view = openEditor(widget, setup);
    ASSERT_TRUE(view);
    view->session().setMixerVisible(true);
    auto* mixer = qobject_cast<MixerLayout*>(view->lowerPane()->currentWidget());
    // findChild looks only at descendants, so the case where the page is itself the mixer layout
    // is tried first, by the cast above.
    if (!mixer)
        mixer = view->lowerPane()->currentWidget()->findChild<MixerLayout*>();
    ASSERT_TRUE(mixer);
    auto* strip = mixer->findChild<MasterMixerStrip*>();
    ASSERT_TRUE(strip);
    // A gain of 0.5 is 20 · log10(0.5) = -6.02 decibels, shown with one decimal as -6.0. The gain
    // of 1 set further down is 0 decibels.
    EXPECT_EQ(strip->levelLabel()->text(), "-6.0 dB");
    QTest::mouseClick(strip->muteButton(), Qt::LeftButton);
    EXPECT_TRUE(view->session().design().masterMuted);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->masterMuted);
    // An edit from elsewhere reaches the strip.
    VideoDesign next = view->session().design();
    // Changes a copy of the session's current design, so the mute from the click above stays in
    // place and only the gain differs.
    next.masterGain = 1;
    view->session().setDesign(next);
    EXPECT_EQ(strip->levelLabel()->text(), "0.0 dB");
}

TEST(VideoEditorSurfaces, TheTimelineStyleFlagOpensTheStylePanelOnTheEditorsProject)
{
    const ScopedMemoryDefaults defaults;
    QTemporaryDir creation;
    VideoEditorSetup setup = editorSetup(VideoDesign{}, creation);
    // Empty until the editor writes, which separates "nothing was written" from a write of an
    // unchanged design.
    std::optional<VideoDesign> stored;
    setup.setDesign = [&stored](const VideoDesign& next) { stored = next; };
    std::unique_ptr<QWidget> widget;
    auto* view = openEditor(widget, setup);
    ASSERT_TRUE(view);
    VideoTimelineEditorSession& session = view->session();
    session.setProjectStyleVisible(true);
    auto* editor = qobject_cast<CreatorProjectStyleEditor*>(view->sheets().projectStylePanel().content());
    ASSERT_TRUE(editor);
    // The panel has to edit the style of the output the editor is on, as the style is looked up by
    // that profile ID below.
    EXPECT_EQ(editor->state().profileID(), session.editedProfileID());

    // A click without a position goes to the middle of the widget, which can miss a check control
    // that is wider than its content. This one lands 8 pixels from the left edge, at half the
    // height.
    QTest::mouseClick(editor->applyToggle(), Qt::LeftButton, {}, QPoint(8, editor->applyToggle()->height() / 2));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(session.design().projectStyle(session.editedProfileID()).has_value());
    // An undo from elsewhere reaches the open panel.
    session.setDesign(VideoDesign{});
    // The empty design has no style for the profile, so the toggle must go back to unchecked while
    // the panel stays open.
    EXPECT_FALSE(editor->applyToggle()->isChecked());

    QTest::mouseClick(editor->doneButton(), Qt::LeftButton);
    EXPECT_FALSE(session.projectStyleVisible());
}

TEST(VideoEditorSurfaces, AGraphicCreationGetsTheDesignerWritingThroughItsSetup)
{
    const ScopedMemoryDefaults defaults;
    QTemporaryDir folder;
    GraphicDesign stored = GraphicDesign::blank();
    stored.destinations.clear();
    int writes = 0;
    QList<QUrl> exported;
    GraphicEditorSetup setup;
    // Reads the same variable that setDesign below writes, so the designer gets its own edits
    // back, unlike with the fixed copy that editorSetup hands out.
    setup.design = [&stored] { return stored; };
    setup.setDesign = [&](const GraphicDesign& design) {
        stored = design;
        // Counting the writes lets the test tell one write per click from several writes that end
        // in the same design.
        ++writes;
    };
    setup.outputDirectory = QUrl::fromLocalFile(folder.path());
    setup.onExport = [&](const QUrl& url) { exported.append(url); };
    std::unique_ptr<QWidget> surface(VideoEditorSurfaces::shared().graphicEditor(setup, nullptr));
    auto* view = qobject_cast<GraphicEditorView*>(surface.get());
    ASSERT_NE(view, nullptr);
    view->resize(1100, 700);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));

    QTest::mouseClick(view->textButton(), Qt::LeftButton);
    EXPECT_EQ(writes, 1);
    ASSERT_EQ(stored.layers.size(), 1);
    // The application's own logo from its resources.
    QTest::mouseClick(view->logoButton(), Qt::LeftButton);
    EXPECT_EQ(writes, 2);
    // The session's message is printed on failure, since a logo that could not be added may have
    // left its reason there. The assert also guards the access to the last layer below.
    ASSERT_EQ(stored.layers.size(), 2) << view->session().message().value_or(QString()).toStdString();
    EXPECT_TRUE(stored.layers.last().asset->bundledLogo);
    saveScreen(*view);

    // A screen reader hears every control of the designer by name, the canvas size picker by its
    // label with its value; Tab, then the arrow keys, reach every enabled control, the canvas and
    // the layers' rows too.
    view->activateWindow();
    // Keyboard focus moves only within an active window, so the window is awaited here before the
    // Tab walk.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view));
    const QStringList faults = AccessibilityAudit::audit(*view, QStringLiteral("designer"),
                                                         {QStringLiteral("Canvas"), QStringLiteral("File"),
                                                          QStringLiteral("Editor settings"),
                                                          QStringLiteral("Design canvas"), QStringLiteral("Layers")});
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    const AccessibilityAudit::Walk walk = AccessibilityAudit::walk(*view, QStringLiteral("designer"));
    for (const QString& name : {QStringLiteral("Design canvas"), QStringLiteral("Layers")}) {
        // Looked up anew for each name. If several widgets share the name, the last one found is
        // the one checked against the walk.
        QWidget* control = nullptr;
        for (QWidget* each : view->findChildren<QWidget*>())
            if (each->accessibleName() == name)
                control = each;
        ASSERT_TRUE(control) << name.toStdString();
        EXPECT_TRUE(walk.stops.contains(control)) << name.toStdString() << " is a stop of the Tab chain";
    }
    for (QComboBox* picker : view->findChildren<QComboBox*>()) {
        // Pickers that are hidden at this moment are passed over, so a picker has to be on screen
        // to be covered by this check.
        if (picker->isVisible()) {
            EXPECT_FALSE(accessibleLabel(picker).isEmpty()) << AccessibilityAudit::describe(picker).toStdString();
        }
    }

    QTest::mouseClick(view->exportThisSizeButton(), Qt::LeftButton);
    // The export runs on after the click and gets up to 20 seconds. The wait ends on failure too,
    // so the next check counts the exported files and prints the session's message if there is not
    // exactly one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->session().exporting(); }, 20'000));
    ASSERT_EQ(exported.size(), 1) << view->session().message().value_or(QString()).toStdString();
    // Compares the folder that holds the file with the output folder. Both go through QFileInfo to
    // get absolute paths.
    EXPECT_EQ(QFileInfo(exported.first().toLocalFile()).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(exported.first().toLocalFile()).size() > 0);
    EXPECT_EQ(view->statusLine()->text(), QStringLiteral("Exported 1 image to this project’s local folder."));
}

TEST(VideoEditorSurfaces, TheCaptionsSheetCaptionsTheChosenClip)
{
    const ScopedMemoryDefaults defaults;
    QTemporaryDir creation;
    VideoDesign design;
    VideoAudioClip sound;
    sound.id = QUuid::createUuid();
    sound.source.path = creation.filePath("interview.wav");
    sound.sourceDuration = 10;
    // The clip ends at 4 seconds in a source that lasts 10, so the clip is shorter than its file.
    sound.outPoint = 4;
    design.audio = {sound};
    design.titleTracks = {VideoTitleTrack(std::nullopt, QStringLiteral("T1"), QStringLiteral("Lyrics"))};
    const VideoEditorSetup setup = editorSetup(design, creation);
    std::unique_ptr<QWidget> widget;
    auto* view = openEditor(widget, setup);
    ASSERT_TRUE(view);
    VideoTimelineEditorSession& session = view->session();

    session.openCaptions(VideoTimelineSelection::audio(sound.id));
    QWidget* shown = view->windowSheets().shown(QStringLiteral("captions"));
    ASSERT_TRUE(shown);
    auto* sheet = shown->findChild<ClipCaptionSheet*>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->state().source(), session.captionSource());
    // The sheet's directory is derived from the setup's output directory with a fixed subfolder
    // name, so it stays inside the creation.
    EXPECT_EQ(sheet->state().directory(), creation.path() + "/Caption-cache");
    EXPECT_EQ(sheet->state().tracks(), design.titleTracks);
    EXPECT_EQ(sheet->mediaName()->text(), "interview.wav");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    saveScreen(*shown);
    // The header button closes the sheet without captioning, which leaves the design free of
    // titles for the second half.
    QTest::mouseClick(sheet->headerButton(), Qt::LeftButton);
    EXPECT_FALSE(session.captionsVisible());

    // From the styles popover, without a clip chosen.
    session.captionStylesGenerate();
    // Fetched again after the reopening, because the pointers from the first opening belong to a
    // sheet that has been closed.
    shown = view->windowSheets().shown(QStringLiteral("captions"));
    ASSERT_TRUE(shown);
    sheet = shown->findChild<ClipCaptionSheet*>();
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->state().source());
    // "Add caption manually" closes the sheet and adds the editor's manual caption.
    QTest::mouseClick(sheet->addManualButton(), Qt::LeftButton);
    EXPECT_FALSE(session.captionsVisible());
    // The design started without titles, so the one title found here can only be the manual
    // caption. The size is asserted first because the next line reads index 0.
    ASSERT_EQ(session.design().titles.size(), 1);
    EXPECT_EQ(session.design().titles[0].text, "Your caption");
    // Destroys the editor while the folder and the setup still exist. The session reference and
    // the sheet pointers must not be used after this.
    widget.reset();
}

} // namespace

// Stands outside the unnamed namespace but can still use its helpers, as they are visible
// throughout the same source file.
TEST(VideoEditorSurfaces, TheFormatsFlagShowsTheDestinationSheet)
{
    const ScopedMemoryDefaults defaults;
    QTemporaryDir folder;
    VideoDesign stored;
    stored.destinations = {VideoDestination::tikTok};
    int writes = 0;
    VideoEditorSetup setup;
    // Getter and setter share one variable, so the sheet's write is what the editor reads next.
    setup.design = [&stored] { return stored; };
    setup.setDesign = [&](const VideoDesign& design) {
        stored = design;
        ++writes;
    };
    setup.outputDirectory = QUrl::fromLocalFile(folder.path());
    std::unique_ptr<QWidget> surface;
    auto* view = openEditor(surface, setup);
    ASSERT_NE(view, nullptr);
    view->resize(1200, 800);
    view->show();

    view->session().setDestinationsVisible(true);
    auto* sheet = qobject_cast<DestinationSheet*>(view->windowSheets().shown(QStringLiteral("destinations")));
    ASSERT_NE(sheet, nullptr);
    auto* content = sheet->findChild<DestinationSheetContent*>();
    ASSERT_NE(content, nullptr);
    saveScreen(*sheet);

    // A screen reader hears the sheet by its title, and every control by name; the keyboard
    // reaches them all.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(sheet);
    ASSERT_TRUE(face);
    // Checked on its own, because two empty strings would pass the comparison with the heading.
    EXPECT_FALSE(face->text(QAccessible::Name).isEmpty());
    EXPECT_EQ(face->text(QAccessible::Name), SheetParts::heading(*sheet));
    // The sheet is made the active window before the audit, as focus cannot move through an
    // inactive one.
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    const QStringList faults = AccessibilityAudit::audit(*sheet, QStringLiteral("formats"), {QStringLiteral("Done")});
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();

    // One platform turned on is one project write; "Done" closes the sheet.
    content->box(VideoDestination::youtube)->click();
    // The counter has run since the editor was opened, so a total of 1 also shows that opening and
    // auditing the sheet wrote nothing.
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(stored.destinations.contains(VideoDestination::youtube));
    content->doneButton()->click();
    EXPECT_FALSE(view->session().destinationsVisible());
    // Beyond the cleared flag, the window sheets must no longer list this one as shown.
    EXPECT_EQ(view->windowSheets().shown(QStringLiteral("destinations")), nullptr);
}

TEST(VideoEditorSurfaces, TheVoiceoverSheetRecordsIntoTheCreationsRecordingsFolder)
{
    const ScopedMemoryDefaults defaults;
    QTemporaryDir creation;
    const VideoEditorSetup setup = editorSetup(VideoDesign{}, creation);
    std::unique_ptr<QWidget> widget;
    auto* view = openEditor(widget, setup);
    ASSERT_TRUE(view);
    // The second round shows that the sheet can be opened again after "Done" and still gets the
    // same folder. Both the window and the sheet are looked up anew each time.
    for (int opening = 0; opening < 2; ++opening) {
        view->session().setVoiceVisible(true);
        QWidget* window = view->windowSheets().shown(QStringLiteral("voice"));
        ASSERT_TRUE(window);
        auto* sheet = window->findChild<VoiceoverSheet*>();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->panel()->outputDirectory(), QUrl::fromLocalFile(creation.path() + "/Recordings"));
        // One picture is enough, so the wait for exposure and the grab belong to the first opening
        // only.
        if (opening == 0) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
            saveScreen(*window, "voice");
        }
        QTest::mouseClick(sheet->doneButton(), Qt::LeftButton);
        EXPECT_FALSE(view->session().voiceVisible());
        // The lookup must give nothing after closing, or the next round could pick up the old
        // window.
        EXPECT_FALSE(view->windowSheets().shown(QStringLiteral("voice")));
    }
    widget.reset();
}

TEST(VideoEditorSurfaces, CaptionTimingOpensTheTimingWindowOnTheEditorsProject)
{
    const ScopedMemoryDefaults defaults;
    QTemporaryDir creation;
    VideoDesign design;
    design.destinations = {VideoDestination::tikTok};
    VideoTitle caption;
    // Marks the title as a caption, and the workspace is expected to list exactly this one further
    // down.
    caption.isCaption = true;
    caption.text = QStringLiteral("Make some noise");
    design.titles = {caption};
    // Starts without titles, so the end time read from it at the bottom can only come from a write
    // through the setup.
    VideoDesign stored;
    VideoEditorSetup setup = editorSetup(design, creation);
    setup.setDesign = [&stored](const VideoDesign& next) { stored = next; };
    std::unique_ptr<QWidget> widget;
    auto* view = openEditor(widget, setup);
    ASSERT_TRUE(view);
    // The session gives the window out by reference, and the pointer cast yields null if it is of
    // another class, where a reference cast would throw.
    auto* timing = dynamic_cast<CaptionTimingWindow*>(&view->session().captionTimingWindow());
    ASSERT_TRUE(timing);
    // Opened on the editor's own project and controller, as "Open Caption Timing…" does (without
    // the preview rebuild that also starts, which this test does not wait for).
    const std::optional<QString> output = view->session().editedProfileID();
    // Opening the window needs an output profile. It is asserted because the optional is
    // dereferenced in the call below.
    ASSERT_TRUE(output);
    timing->open(view->session().designBinding(), view->controller(), *output, std::nullopt, {});
    ASSERT_TRUE(timing->isVisible());
    ASSERT_TRUE(timing->window());
    EXPECT_EQ(timing->window()->windowTitle(), "Caption Timing");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(timing->window()));
    EXPECT_EQ(timing->workspace()->state().captions().size(), 1);
    // An edit in the window is in the editor's project at once.
    VideoDesign edited = timing->document()->design();
    edited.titles[0].end = 4;
    // Setting the value through the document's binding has to change two places: the session's
    // design, and the design passed to the setup's setDesign. The end time of 4 is looked for in
    // both.
    timing->document()->binding().set(edited);
    EXPECT_EQ(view->session().design().titles[0].end, 4);
    EXPECT_EQ(stored.titles[0].end, 4);
    widget.reset();
}

TEST(VideoEditorSurfaces, TheCaptionsShortcutOpensTheStyleLibrary)
{
    const ScopedMemoryDefaults defaults;
    QTemporaryDir folder;
    const VideoEditorSetup setup = editorSetup(VideoDesign{}, folder);
    std::unique_ptr<QWidget> surface;
    auto* view = openEditor(surface, setup);
    ASSERT_NE(view, nullptr);
    // The view is on screen before the shortcut is pressed, since the popover it opens is itself
    // awaited on screen.
    ASSERT_TRUE(showAt(view, {1200, 800}));

    EditorPopover* popover = nullptr;
    CaptionStyleLibrary* library = nullptr;
    // Stops this test if the helper failed, so the library pointer is not null below.
    ASSERT_NO_FATAL_FAILURE(openLibrary(view, EditorShortcut::captions, popover, library));
    saveScreen(*popover, QStringLiteral("captions"));
    QTest::mouseClick(library->doneButton(), Qt::LeftButton);
    EXPECT_FALSE(view->session().captionStylesVisible());

    popover = pressShortcut(view, EditorShortcut::hooks);
    ASSERT_NE(popover, nullptr);
    // Guards against one popover content being used for every shortcut: the hooks popover must not
    // contain the captions library.
    EXPECT_EQ(popover->findChild<CaptionStyleLibrary*>(), nullptr) << "the captions library only";
    // Closes the hooks popover through its flag, so it is not left open when the editor is
    // destroyed.
    view->session().setHooksVisible(false);
}

TEST(VideoEditorSurfaces, TheMixerHoldsAStripPerAudioTrackWhoseNameInspectsIt)
{
    const ScopedMemoryDefaults defaults;
    QTemporaryDir creation;
    VideoDesign design;
    VideoTimelineTrack second(QUuid::createUuid(), QStringLiteral("Backing"), VideoTrackKind::audio);
    // Appended at the end, which is why the checks below can reach this track with tracks.last().
    design.tracks.append(second);
    const VideoEditorSetup setup = editorSetup(design, creation);
    std::unique_ptr<QWidget> widget;
    auto* view = openEditor(widget, setup);
    ASSERT_TRUE(view);
    VideoTimelineEditorSession& session = view->session();
    // Fixes the modifiers to none, so a key held down on the machine cannot change what the click
    // on the track's name selects.
    session.setKeyboardModifiers([] { return Qt::NoModifier; });
    session.setMixerVisible(true);
    auto* pane = qobject_cast<MixerWorkspace*>(view->lowerPane()->currentWidget());
    ASSERT_TRUE(pane);
    // Finds the strip by track ID. It gives null when no channel has the ID, and also when the
    // channel's body is not an audio strip.
    const auto stripOf = [pane](const QUuid& id) -> AudioMixerChannelStrip* {
        for (MixerChannel* channel : pane->channels())
            if (channel->trackID() == id)
                return qobject_cast<AudioMixerChannelStrip*>(channel->body());
        return nullptr;
    };
    QStringList names;
    for (const VideoTimelineTrack& track : session.design().tracks)
        if (track.kind == VideoTrackKind::audio)
            names << track.name;
    // The expected number comes from the design's audio tracks instead of a constant, so tracks
    // that a new design brings along are counted too.
    ASSERT_EQ(pane->findChildren<AudioMixerChannelStrip*>().size(), names.size());
    AudioMixerChannelStrip* backing = stripOf(second.id);
    ASSERT_TRUE(backing);
    EXPECT_FALSE(backing->selected());

    // A fader drag writes the track once, on release.
    MixerParameterSlider* fader = backing->fader();
    // Turns a decibel value into the fader's own position and sends the event there, so the drag
    // does not depend on the fader's size. The buttons argument is what is still held: the left
    // button during the drag, none on release.
    const auto send = [fader](QEvent::Type type, double decibels, Qt::MouseButtons buttons) {
        const QPointF point = fader->pointForValue(decibels);
        QMouseEvent event(type, point, fader->mapToGlobal(point), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(fader, &event);
    };
    send(QEvent::MouseButtonPress, 0, Qt::LeftButton);
    send(QEvent::MouseMove, -20, Qt::LeftButton);
    // Taken between the last move and the release. A gain still at 1 here shows that the drag
    // itself did not write to the design.
    const VideoDesign before = session.design();
    send(QEvent::MouseButtonRelease, -20, Qt::NoButton);
    EXPECT_EQ(before.tracks.last().gain, 1);
    // -20 decibels is a gain of 10^(-20/20) = 0.1. The tolerance of 0.02 leaves room for the
    // fader's position being in pixels.
    EXPECT_NEAR(session.design().tracks.last().gain, 0.1, 0.02);

    // Its name selects the track: the strip shows it and the inspector shows its page.
    session.setInspectorVisible(true);
    QTest::mouseClick(backing->nameButton(), Qt::LeftButton);
    ASSERT_TRUE(session.selectedTrack());
    EXPECT_EQ(session.selectedTrack()->id, second.id);
    // Looked up again by ID, so the check holds even if the selection made the mixer build new
    // strips.
    backing = stripOf(second.id);
    ASSERT_TRUE(backing);
    EXPECT_TRUE(backing->selected());
    // Lets pending events run before the inspector's page is looked up.
    QCoreApplication::processEvents();
    auto* page = view->findChild<TrackInspectorPage*>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->heading()->text(), QStringLiteral("Backing"));
}

TEST(VideoEditorSurfaces, TheInspectorShowsTheFramingKeysOfASelectedVideoClip)
{
    const ScopedMemoryDefaults defaults;
    QTemporaryDir creation;
    const VideoDesign design = oneClipDesign(creation);
    VideoDesign stored = design;
    VideoEditorSetup setup = editorSetup(design, creation);
    setup.setDesign = [&stored](const VideoDesign& next) { stored = next; };
    std::unique_ptr<QWidget> widget;
    auto* view = openEditor(widget, setup);
    ASSERT_TRUE(view);
    VideoTimelineEditorSession& session = view->session();
    // Nothing is selected yet, so a page found later must come from the selection and not from the
    // opening.
    EXPECT_FALSE(view->findChild<ReframeInspectorPage*>());
    // A selected video clip's page holds its framing keys.
    session.setInspectorVisible(true);
    session.setSelection(VideoTimelineSelection::video(design.clips.front().id));
    // Handles pending events first, so that the page for the new selection can be in place when it
    // is looked up.
    QCoreApplication::processEvents();
    auto* page = view->findChild<ReframeInspectorPage*>();
    ASSERT_TRUE(page);
    ReframeKeyframeEditor* editor = page->editor();
    ASSERT_TRUE(editor);
    // The header carries the number of keys, 0 here and 1 after the click, so it shows whether the
    // group follows the project.
    EXPECT_EQ(editor->group()->header()->text(), QStringLiteral("Framing keyframes · 0"));
    editor->group()->setExpanded(true);
    QTest::mouseClick(editor->addButton(), Qt::LeftButton);
    // The key reaches the project through the editor's framing binding.
    const std::optional<QString> profile = session.editedProfileID();
    ASSERT_TRUE(profile);
    const std::optional<VideoClip> clip = session.selectedVideo();
    ASSERT_TRUE(clip);
    bool keyed = false;
    // One framing of the clip with exactly one key and reframing turned on is enough. Which output
    // that framing belongs to is not checked.
    for (const VideoFraming& framing : clip->frames)
        keyed = keyed || (framing.reframeKeys && framing.reframeKeys->size() == 1 && framing.reframeEnabled == true);
    EXPECT_TRUE(keyed);
    // The page must keep the same editor through the change. A rebuilt one would lose its expanded
    // state and leave the pointer used below dangling.
    EXPECT_EQ(page->editor(), editor);
    EXPECT_EQ(editor->group()->header()->text(), QStringLiteral("Framing keyframes · 1"));
    // Asks whether the fields would show if the editor did. isVisible() would not do here, as the
    // test shows the view only on the next line.
    EXPECT_TRUE(editor->keyFields()->isVisibleTo(editor));
    ASSERT_TRUE(showAt(view, {1400, 900}));
    saveScreen(*page, "inspector");
}

TEST(VideoEditorSurfaces, ATitleLanesPageHasTheCaptionTrackStyleMenu)
{
    const ScopedMemoryDefaults defaults;
    QTemporaryDir creation;
    VideoDesign design = oneClipDesign(creation);
    VideoTitleTrack track;
    track.id = QStringLiteral("T");
    track.name = QStringLiteral("Lyrics");
    design.titleTracks = {track};
    // Collects the IDs of the lane's titles, because the style queries below take a set of titles
    // and not a lane.
    QSet<QUuid> titles;
    for (int n : {0, 1}) {
        VideoTitle title;
        title.text = QStringLiteral("line %1").arg(n + 1);
        title.start = n;
        title.end = n + 1;
        // Ties the title to the lane. Without it the title would not name the lane it belongs to.
        title.titleTrackID = track.id;
        titles.insert(title.id);
        design.titles.append(title);
    }
    std::unique_ptr<QWidget> widget;
    auto* view = openEditor(widget, editorSetup(design, creation));
    ASSERT_TRUE(view);
    VideoTimelineEditorSession& session = view->session();
    const std::optional<QString> profile = session.editedProfileID();
    ASSERT_TRUE(profile);
    session.setInspectorVisible(true);
    session.chooseLane(track.id);
    QCoreApplication::processEvents();
    auto* page = view->findChild<OverlayTrackInspectorPage*>();
    ASSERT_TRUE(page);
    auto* menu = page->styleMenuPlace()->findChild<CaptionTrackStyleMenu*>();
    ASSERT_TRUE(menu);
    // Visibility is asked relative to the page, since the view has not been shown by the test at
    // this point.
    EXPECT_TRUE(page->styleMenuPlace()->isVisibleTo(page));
    EXPECT_FALSE(menu->compact());
    EXPECT_EQ(menu->lane().id, track.id);
    EXPECT_TRUE(menu->isEnabled());
    // No style may be set at the start, or the check after choosing one would prove nothing.
    EXPECT_FALSE(CaptionStyles::hasTrackStyle(session.design(), titles, profile));
    // The interface is kept and asked again later: its value is read at each call, so it must go
    // from "Off" to "On" without a new lookup.
    QAccessibleInterface* toggle = QAccessible::queryAccessibleInterface(menu->toggleButton());
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->text(QAccessible::Value), QStringLiteral("Off"));

    // Choosing a style turns the track's style on in the edited output.
    QMenu entries;
    // Filling a local menu gives access to the entries without popping one up, which would wait
    // for a choice.
    menu->fillMenu(entries);
    QAction* rise = nullptr;
    for (QAction* action : entries.actions())
        if (action->text() == QStringLiteral("Word Rise"))
            rise = action;
    ASSERT_TRUE(rise);
    // Runs the entry's action directly, as if it had been chosen from the open menu.
    rise->trigger();
    EXPECT_TRUE(CaptionStyles::hasTrackStyle(session.design(), titles, profile));
    EXPECT_EQ(CaptionStyles::appliedTrackCaptionStyle(session.design(), titles, profile), CaptionStyle::wordRise);
    EXPECT_TRUE(menu->toggleButton()->isChecked());
    EXPECT_EQ(toggle->text(QAccessible::Value), QStringLiteral("On"));
    ASSERT_TRUE(showAt(view, {1400, 900}));
    saveScreen(*page, "title-lane");

    // A title added to the lane is styled by the next switch; the switch turns the style off.
    VideoDesign added = session.design();
    VideoTitle third;
    third.text = QStringLiteral("line 3");
    third.start = 2;
    third.end = 3;
    third.titleTrackID = track.id;
    added.titles.append(third);
    session.setDesign(added);
    // The set has to grow with the lane, so that the final query covers the third title as well.
    titles.insert(third.id);
    // The menu that is already open must follow the new design: two titles from the start plus the
    // added one make three.
    EXPECT_EQ(menu->lane().titles.size(), 3);
    QTest::mouseClick(menu->toggleButton(), Qt::LeftButton);
    EXPECT_FALSE(CaptionStyles::hasTrackStyle(session.design(), titles, profile));
    EXPECT_FALSE(menu->toggleButton()->isChecked());
    // Ends the editor while the folder is still there. The menu, its accessible interface and the
    // session are gone from here on.
    widget.reset();
}

TEST(VideoEditorSurfaces, TheHooksShortcutOpensTheLibraryAndACardOpensTheSheet)
{
    const ScopedMemoryDefaults defaults;
    QTemporaryDir folder;
    VideoDesign design;
    VideoMediaReference source;
    source.path = folder.filePath("performance.mov");
    VideoClip clip(source, 4);
    // Puts the clip on the first track that a new design comes with, so this relies on the track
    // list not being empty.
    clip.trackID = design.tracks.first().id;
    design.clips.append(clip);
    const VideoEditorSetup setup = editorSetup(design, folder);
    std::unique_ptr<QWidget> surface;
    auto* view = openEditor(surface, setup);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(showAt(view, {1200, 800}));

    EditorPopover* popover = nullptr;
    CreatorHookLibrary* library = nullptr;
    ASSERT_NO_FATAL_FAILURE(openLibrary(view, EditorShortcut::hooks, popover, library));
    saveScreen(*popover, QStringLiteral("hooks"));

    // "Replace Background" opens the sheet on the clip under the playhead.
    QTest::mouseClick(library->cards().first(), Qt::LeftButton);
    ASSERT_TRUE(view->session().hookRequest().has_value());
    EXPECT_EQ(view->session().hookRequest()->kind, CreatorHook::replaceBackground);
    CreatorHookSheet* sheet = nullptr;
    // The sheet may appear only after the click has been handled, so it is polled for. The
    // condition stores what it finds, which leaves the pointer set once the wait succeeds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (sheet = view->findChild<CreatorHookSheet*>()) != nullptr; }));
    // The design holds a single clip, so the sheet must have picked that one, by its ID.
    EXPECT_EQ(sheet->state().clipID(), std::optional<QUuid>(clip.id));
    EXPECT_EQ(sheet->state().design(), view->session().design());
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    // Cancelling has to empty the request in the session, as that is what the click on the card
    // had set.
    EXPECT_FALSE(view->session().hookRequest().has_value());
}
