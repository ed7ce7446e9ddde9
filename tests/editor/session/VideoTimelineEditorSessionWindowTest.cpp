/*
 * Checks the window state the editor session works out for its layout and controls: pane sizes,
 * enabled parts, active shortcuts, popovers and the inspector button. The tests set single flags
 * such as the workspace, the expanded viewer or a running import, then read the combined answers
 * that depend on several of them. Many steps restore a flag before changing the next, because
 * otherwise an earlier cause could hide the one being checked. Playback effects are read from the
 * recording controller, which is cleared before a counted action.
 */
#include "RecordingSessionFixture.h"

#include "model/CreatorHookSession.h"

using namespace TimelineTestProject;
using S = VideoTimelineSelection;
using Heights = VideoTimelineEditorSession::PaneHeights;

class EditorWindowState : public RecordingSessionFixture {
protected:
    void SetUp() override
    {
        VideoDesign design = initialDesign();
        design.destinations = {VideoDestination::tikTok};
        start(design);
    }
};

TEST_F(EditorWindowState, InspectorAndViewerShareTheRow)
{
    struct Case {
        int row;
        int inspector;
        int viewer;
    };
    // The inspector takes a share of the row within limits: 700 gives the lower limit 260, 1200
    // the upper limit 310, and 900 lies between with 279, which is 31% of it. The viewer gets the
    // rest less 1, so 900 - 279 - 1 = 620. A row of 100 is narrower than the inspector, and the
    // viewer then stays at 1 instead of going negative.
    session->setInspectorVisible(true);
    for (const Case& c : {Case{700, 260, 439}, Case{1200, 310, 889}, Case{900, 279, 620}, Case{100, 260, 1}}) {
        EXPECT_EQ(VideoTimelineEditorSession::inspectorWidth(c.row), c.inspector) << c.row;
        EXPECT_EQ(session->viewerWidth(c.row), c.viewer) << c.row;
    }

    // Expanding the viewer or leaving the Edit workspace gives the viewer the whole row.
    session->setExpandedViewer(true);
    // inspectorVisible is only the wish; inspectorShown also needs the Edit workspace and a viewer
    // that is not expanded.
    EXPECT_FALSE(session->inspectorShown());
    EXPECT_EQ(session->viewerWidth(700), 700);
    session->setExpandedViewer(false);
    session->setCreativeWorkspace(CreatorEditingWorkspace::animation);
    EXPECT_FALSE(session->inspectorShown());
    EXPECT_EQ(session->viewerWidth(700), 700);
    session->setCreativeWorkspace(CreatorEditingWorkspace::edit);
    session->setInspectorVisible(false);
    // The lower limit of 1 holds without an inspector too, so even an empty row never yields a
    // width of 0.
    EXPECT_EQ(session->viewerWidth(0), 1);
}

TEST_F(EditorWindowState, PaneHeightsFollowTheWorkspaceMixerAndViewer)
{
    // The extra parentheses are needed: the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ(session->timelinePaneHeights(), (Heights{150, 250, 500}));
    EXPECT_EQ(session->viewerRowHeights().minimum, 290);
    session->setSingleViewer(true);
    EXPECT_EQ(session->timelinePaneHeights(), (Heights{150, 175, 500}));
    EXPECT_EQ(session->viewerRowHeights(), (Heights{400, 600, 0}));
    session->setMixerVisible(true);
    // The mixer's height wins over the single viewer's: the middle value rises from 175 to 410
    // although the single viewer is still on.
    EXPECT_EQ(session->timelinePaneHeights(), (Heights{150, 410, 500}));
    EXPECT_EQ(session->lowerPane(), VideoTimelineEditorSession::LowerPane::mixer);
    for (auto [workspace, pane] :
         {std::pair{CreatorEditingWorkspace::animation, VideoTimelineEditorSession::LowerPane::animation},
          std::pair{CreatorEditingWorkspace::mask, VideoTimelineEditorSession::LowerPane::mask}}) {
        session->setCreativeWorkspace(workspace);
        // Single viewer and mixer are both still on here, so these heights and panes show that the
        // animation and mask workspaces override them.
        EXPECT_EQ(session->timelinePaneHeights(), (Heights{220, 260, 280}));
        EXPECT_EQ(session->lowerPane(), pane);
    }
}

TEST_F(EditorWindowState, TakesAndLocksDisableTheirParts)
{
    EXPECT_TRUE(session->exportEnabled());
    EXPECT_TRUE(session->toolbarEnabled());
    EXPECT_TRUE(session->lowerPaneEnabled());

    // Preparing motion alone already counts as a take for these parts.
    session->setPreparingMotion(true);
    EXPECT_FALSE(session->sidebarEnabled()) << "disabled whether collapsed or not";
    session->setEditorSidebarExpanded(false);
    EXPECT_FALSE(session->sidebarEnabled());
    EXPECT_FALSE(session->toolbarEnabled());
    EXPECT_FALSE(session->exportEnabled());
    EXPECT_FALSE(session->lowerPaneEnabled()) << "the Edit workspace's timeline waits for the take";
    session->setCreativeWorkspace(CreatorEditingWorkspace::animation);
    EXPECT_TRUE(session->lowerPaneEnabled()) << "the animation workspace stays usable during a take";
    session->setPreparingMotion(false);

    session->setImporting(true);
    EXPECT_FALSE(session->exportEnabled());
    EXPECT_FALSE(session->toolbarEnabled());
    EXPECT_FALSE(session->shortcutsEnabled());
    EXPECT_FALSE(session->lowerPaneEnabled());
    // Releases the lock, so the next refusals can only come from the design's content.
    session->setImporting(false);

    // Content without a destination has no output profile.
    edit([](VideoDesign& design) { design.destinations.clear(); });
    EXPECT_FALSE(session->exportEnabled());
    // Puts the destination back while removing the clips, which leaves the empty timeline as the
    // sole reason for the refusal.
    edit([](VideoDesign& design) {
        design.destinations = {VideoDestination::tikTok};
        design.clips.clear();
    });
    EXPECT_FALSE(session->exportEnabled()) << "no content";
}

TEST_F(EditorWindowState, ShortcutsShowAsActiveOnlyWhileTheirPanelShows)
{
    for (EditorShortcut shortcut : allCases<EditorShortcut>())
        EXPECT_FALSE(session->shortcutActive(shortcut)) << rawValue(shortcut).toStdString();

    session->setMediaVisible(true);
    session->setCaptionsVisible(true);
    session->setHooksVisible(true);
    session->setDestinationsVisible(true);
    session->setMixerVisible(true);
    session->setEditorSettingsVisible(true);
    session->setInspectorVisible(true);
    // Effects passes here before any page is set, so the inspector starts on the effects page.
    // Text, graphics and audio stay inactive even with all these panels open.
    for (EditorShortcut shortcut : allCases<EditorShortcut>()) {
        const bool never = shortcut == EditorShortcut::text || shortcut == EditorShortcut::graphics
                           || shortcut == EditorShortcut::audio;
        EXPECT_EQ(session->shortcutActive(shortcut), !never) << rawValue(shortcut).toStdString();
    }

    // Effects needs the inspector actually shown on its page.
    session->setInspectorPage(QStringLiteral("Text"));
    EXPECT_FALSE(session->shortcutActive(EditorShortcut::effects));
    // Returns to the right page first, so the expanded viewer, and after it the workspace, is the
    // only condition that fails.
    session->setInspectorPage(QStringLiteral("Effects"));
    session->setExpandedViewer(true);
    EXPECT_FALSE(session->shortcutActive(EditorShortcut::effects));
    session->setExpandedViewer(false);
    session->setCreativeWorkspace(CreatorEditingWorkspace::mask);
    EXPECT_FALSE(session->shortcutActive(EditorShortcut::effects));

    // Pressing Effects there returns to the Edit workspace on the effects page.
    session->setInspectorVisible(false);
    session->setInspectorPage(QStringLiteral("Text"));
    // Starts with the workspace, the inspector and the page all wrong; one press has to set all
    // three, or the shortcut would not show as active.
    session->pressShortcut(EditorShortcut::effects, true);
    EXPECT_EQ(session->creativeWorkspace(), CreatorEditingWorkspace::edit);
    EXPECT_TRUE(session->shortcutActive(EditorShortcut::effects));
}

TEST_F(EditorWindowState, MixerButtonSwitchesWorkspaceThenToggles)
{
    session->setCreativeWorkspace(CreatorEditingWorkspace::animation);
    EXPECT_EQ(session->shortcutHelp(EditorShortcut::mixer), QStringLiteral("Open mixer"));
    // Outside the Edit workspace the press goes there and opens the mixer. Only a press made
    // within Edit acts as a toggle, as the second one below shows.
    session->pressShortcut(EditorShortcut::mixer, false);
    EXPECT_EQ(session->creativeWorkspace(), CreatorEditingWorkspace::edit);
    EXPECT_TRUE(session->mixerVisible());
    EXPECT_EQ(session->shortcutHelp(EditorShortcut::mixer), QStringLiteral("Return to timeline"));
    session->pressShortcut(EditorShortcut::mixer, true);
    EXPECT_FALSE(session->mixerVisible());

    session->openAudioMixer();
    EXPECT_TRUE(session->mixerVisible());
    EXPECT_EQ(session->mixerPage(), QStringLiteral("Audio"));
}

TEST_F(EditorWindowState, PopoverFollowsThePressedFormAndTheOtherFormClosesIt)
{
    session->pressShortcut(EditorShortcut::captions, false);
    EXPECT_TRUE(session->popoverShown(EditorShortcut::captions, false));
    EXPECT_FALSE(session->popoverShown(EditorShortcut::captions, true));
    EXPECT_TRUE(session->shortcutActive(EditorShortcut::captions));
    // The panel belongs to the form that was pressed. Pressing the other form closes it and does
    // not reopen it there.
    session->pressShortcut(EditorShortcut::captions, true);
    EXPECT_FALSE(session->captionStylesVisible());

    session->pressShortcut(EditorShortcut::hooks, true);
    EXPECT_TRUE(session->popoverShown(EditorShortcut::hooks, true));
    // Only the form showing the popover may close it; otherwise a closing notice from the other
    // one would hide an open panel.
    session->setPopoverShown(EditorShortcut::hooks, false, false); // the other form writes nothing
    EXPECT_TRUE(session->hooksVisible());
    session->setPopoverShown(EditorShortcut::hooks, true, false); // a click outside
    EXPECT_FALSE(session->hooksVisible());

    session->setImporting(true);
    session->pressShortcut(EditorShortcut::hooks, true);
    EXPECT_FALSE(session->hooksVisible()) << "refused while locked";
}

TEST_F(EditorWindowState, SelectingTheExistingHookSeeksToItsEarliestItem)
{
    edit([](VideoDesign& design) {
        design.clips.append(clip(2, 6, 2));
        // The title begins at 3.5, which is the seek expected below; the hook spans a clip and a
        // title, so both kinds must be considered.
        design.titles.append(title(5, 3.5, 5));
        CreatorHookSession hook;
        hook.videoIDs = {uid(2)};
        hook.titleIDs = {uid(5)};
        design.hookSession = hook;
    });
    session->setHooksVisible(true);
    controller.clear();
    session->selectExistingHook();
    EXPECT_FALSE(session->hooksVisible());
    EXPECT_EQ(session->timelineSelection(), (QSet<S>{S::video(uid(2)), S::title(uid(5))}));
    ASSERT_TRUE(session->selection());
    // A QSet has no fixed order, so either of the two items may become the primary selection. The
    // test only asks that it is one of them.
    EXPECT_TRUE(session->timelineSelection().contains(*session->selection()));
    EXPECT_TRUE(session->inspectorVisible());
    // Playback has to be paused before the playhead is moved.
    EXPECT_EQ(controller.calls.first(), QStringLiteral("pause"));
    EXPECT_EQ(controller.seeks, QList<double>{3.5});

    // Once its layers are gone nothing is selected and the playhead stays.
    edit([](VideoDesign& design) {
        // The hook's clip was appended last, so removeLast takes exactly that one. The hook
        // session itself stays in the design and now names items that no longer exist.
        design.clips.removeLast();
        design.titles.clear();
    });
    // Hidden again, so that finding it visible below proves the call opens the inspector even with
    // nothing to select.
    session->setInspectorVisible(false);
    controller.clear();
    session->selectExistingHook();
    EXPECT_TRUE(session->timelineSelection().isEmpty());
    EXPECT_FALSE(session->selection());
    EXPECT_TRUE(session->inspectorVisible());
    EXPECT_TRUE(controller.seeks.isEmpty());
}

TEST_F(EditorWindowState, InspectorButtonHasThreeCases)
{
    session->setInspectorVisible(true);
    session->setCreativeWorkspace(CreatorEditingWorkspace::animation);
    // The help text follows what is on screen: the inspector flag is set, but the animation
    // workspace does not show it.
    EXPECT_EQ(session->inspectorHelp(), QStringLiteral("Show inspector"));
    session->toggleInspector();
    EXPECT_EQ(session->creativeWorkspace(), CreatorEditingWorkspace::edit);
    EXPECT_TRUE(session->inspectorShown());
    EXPECT_EQ(session->inspectorHelp(), QStringLiteral("Hide inspector"));

    session->setSingleViewer(true);
    session->setExpandedViewer(true);
    session->toggleInspector();
    EXPECT_FALSE(session->expandedViewer());
    EXPECT_TRUE(session->inspectorShown()) << "one press collapses the viewer and shows the inspector";

    // With the inspector on screen, the button finally acts as a plain toggle of the flag.
    session->toggleInspector();
    EXPECT_FALSE(session->inspectorVisible());
}

TEST_F(EditorWindowState, VoiceoverNeedsAReadyControllerWithPlayers)
{
    EXPECT_FALSE(session->recordVoiceoverEnabled());
    controller.m_ready = true;
    EXPECT_FALSE(session->recordVoiceoverEnabled()) << "no preview player yet";
    // A null player is enough: the check asks for an entry in the map, not for a working player.
    controller.m_players.insert(QStringLiteral("p"), nullptr);
    EXPECT_TRUE(session->recordVoiceoverEnabled());
    session->recordVoiceover();
    EXPECT_TRUE(session->voiceVisible());
    EXPECT_TRUE(controller.calls.contains(QStringLiteral("pause")));
}

TEST_F(EditorWindowState, FixedTextsAndLists)
{
    QStringList titles;
    for (const CreatorVideoTemplate& preset : VideoTimelineEditorSession::cinematicTitles())
        titles.append(preset.title);
    EXPECT_EQ(titles, (QStringList{"Album teaser", "Cinematic credits", "Minimal premiere", "Bold music poster"}));

    const QStringList lines = VideoTimelineEditorSession::keyboardShortcutLines();
    // The size is asserted first because the indexed reads below would run past the end of a
    // shorter list.
    ASSERT_EQ(lines.size(), 15);
    EXPECT_EQ(lines[0], QStringLiteral("Space \u2014 Play / pause"));
    EXPECT_EQ(lines[5], QStringLiteral("Shift-\u2190 / \u2192 \u2014 Back / forward 10 frames"));
    EXPECT_EQ(lines[6], QStringLiteral("\u2191 / \u2193 \u2014 Previous / next edit"));
    EXPECT_EQ(lines[8], QStringLiteral("A \u2014 Select \u00b7 B \u2014 Blade \u00b7 Ctrl-B \u2014 Cut at playhead"));
    EXPECT_EQ(lines[9], QStringLiteral("Ctrl-Z \u2014 Undo \u00b7 Shift-Ctrl-Z \u2014 Redo"));
    EXPECT_EQ(lines[12], QStringLiteral("Alt-drag / Ctrl-D \u2014 Duplicate regions"));
    EXPECT_EQ(lines[14], QStringLiteral("Delete \u2014 Remove selected clips from timeline"));

    EXPECT_EQ(fromRaw<EditorShortcut>(QStringLiteral("Media")), EditorShortcut::media);
    // Raw names are matched with case, so "media" finds nothing.
    EXPECT_EQ(fromRaw<EditorShortcut>(QStringLiteral("media")), std::nullopt);
    EXPECT_EQ(EditorShortcuts::label(EditorShortcut::media, false), QStringLiteral("Import"));
    EXPECT_EQ(EditorShortcuts::label(EditorShortcut::media, true), QStringLiteral("Media"));
}

TEST_F(EditorWindowState, ViewerStateChangesReachTheControllerFocus)
{
    // Adds a second output and then clears the recorder, so calls caused by this edit are not
    // counted.
    edit([](VideoDesign& design) { design.destinations = {VideoDestination::tikTok, VideoDestination::youtube}; });
    controller.clear();
    ViewerState state = session->viewerState();
    state.singleViewer = true;
    // viewerState gives a copy; changing it has no effect until it is applied. The count is a
    // lower bound, as one change may set the focus more than once.
    session->applyViewerState(state);
    EXPECT_TRUE(session->singleViewer());
    EXPECT_GE(controller.count(QStringLiteral("setGuidedReferencePreview")), 1);

    controller.clear();
    // Applying an equal state must be recognised as no change, or it would call the controller
    // again for nothing.
    session->applyViewerState(session->viewerState());
    EXPECT_EQ(controller.count(QStringLiteral("setGuidedReferencePreview")), 0) << "nothing changed";
}
