/*
 * Works out the editor window's layout and answers its toolbar, sidebar and shortcuts. Sizes,
 * enabled states and the choice of lower pane are derived on each call from a few session values,
 * chiefly the workspace, the single and expanded viewer and the mixer and inspector flags. The
 * commands change those values through their setters, and the queries then give the new picture.
 * As the inspector and the mixer belong to the edit workspace, commands that reveal them from
 * elsewhere open that workspace first.
 */
#include "editor/VideoTimelineEditorSession.h"

#include "hooks/CreatorHooks.h"

#include <QChar>

#include <algorithm>
#include <cmath>

// ---- layout ----

int VideoTimelineEditorSession::sidebarWidth() const
{
    return editorSidebarExpanded() ? sidebarExpandedWidth : sidebarCollapsedWidth;
}

bool VideoTimelineEditorSession::toolbarEnabled() const
{
    return !locked() && !motionBlocks();
}

bool VideoTimelineEditorSession::exportEnabled() const
{
    // Asks more than toolbarEnabled(): there must also be content and at least one output profile.
    return !locked() && !motionSessionBusy() && hasContent() && !design().profiles().isEmpty();
}

bool VideoTimelineEditorSession::inspectorShown() const
{
    // inspectorVisible() is one condition of three. It can stay true while another workspace or
    // the expanded viewer keeps the inspector off the screen, so code that needs to know what is
    // seen must ask this method.
    return inspectorVisible() && !expandedViewer() && creativeWorkspace() == CreatorEditingWorkspace::edit;
}

int VideoTimelineEditorSession::inspectorWidth(int rowWidth)
{
    // Takes 31% of the row, held between 260 and 310: a row of 800 gives 248 and so 260, 900 gives
    // 279, and 1200 gives 372 and so 310.
    return int(std::lround(std::min(std::max(rowWidth * 0.31, 260.0), 310.0)));
}

int VideoTimelineEditorSession::viewerWidth(int rowWidth) const
{
    // One pixel more than the inspector's width is set aside: a row of 900 leaves 900 - 280 = 620.
    // The lower bound of 1 keeps a narrow row from giving a negative width, as 200 - 261 would.
    if (inspectorShown())
        return std::max(rowWidth - (inspectorWidth(rowWidth) + 1), 1);
    return std::max(rowWidth, 1);
}

VideoTimelineEditorSession::PaneHeights VideoTimelineEditorSession::viewerRowHeights() const
{
    return singleViewer() ? PaneHeights{400, 600, 0} : PaneHeights{290, 420, 0};
}

VideoTimelineEditorSession::PaneHeights VideoTimelineEditorSession::timelinePaneHeights() const
{
    if (creativeWorkspace() != CreatorEditingWorkspace::edit)
        return {220, 260, 280};
    // The mixer is tested before the single viewer, so an open mixer gets 410 in either viewer
    // mode; without it the value is 175 for the single viewer and 250 otherwise.
    return {150, mixerVisible() ? 410 : singleViewer() ? 175 : 250, 500};
}

VideoTimelineEditorSession::LowerPane VideoTimelineEditorSession::lowerPane() const
{
    // There is no default label, so a compiler that warns about unhandled enumerators will point
    // here when a workspace is added. The edit case leaves the switch to let the mixer flag
    // decide.
    switch (creativeWorkspace()) {
    case CreatorEditingWorkspace::animation: return LowerPane::animation;
    case CreatorEditingWorkspace::mask: return LowerPane::mask;
    case CreatorEditingWorkspace::edit: break;
    }
    return mixerVisible() ? LowerPane::mixer : LowerPane::timeline;
}

bool VideoTimelineEditorSession::lowerPaneEnabled() const
{
    if (locked())
        return false;
    // A busy motion session disables the pane in the edit workspace only; the animation and mask
    // panes stay usable during one.
    return creativeWorkspace() != CreatorEditingWorkspace::edit || !motionSessionBusy();
}

void VideoTimelineEditorSession::applyViewerState(const ViewerState& state)
{
    // The setters run the handlers of single viewer, workspace and profile; the rest follow the
    // shown previews.
    setSingleViewer(state.singleViewer);
    setExpandedViewer(state.expandedViewer);
    setCreativeWorkspace(state.creativeWorkspace);
    setEditingFormatID(state.editingFormatID);
    setPreviewDestinations(state.previewDestinations);
    setCollapsedPanes(state.collapsedPanes);
    setLinksGroupID(state.linksGroupID);
    setPlatformLinksVisible(state.platformLinksVisible);
    setDestinationsVisible(state.destinationsVisible);
    setVariationDestinations(state.variationDestinations);
    setProfileID(state.profileID);
    // Runs after all the setters, so it sees the complete new state and not a mixture of old and
    // new values.
    if (noteShownPreviews())
        syncViewerFocus();
}

// ---- shortcuts ----

bool VideoTimelineEditorSession::shortcutActive(EditorShortcut shortcut) const
{
    switch (shortcut) {
    case EditorShortcut::media: return mediaVisible();
    case EditorShortcut::captions: return captionsVisible() || captionStylesVisible();
    case EditorShortcut::hooks: return hooksVisible() || hookRequest().has_value();
    // The page name is compared as text and has to match the one pressShortcut() sets, or the
    // button would not light up.
    case EditorShortcut::effects: return inspectorShown() && inspectorPage() == QStringLiteral("Effects");
    case EditorShortcut::formats: return destinationsVisible();
    case EditorShortcut::mixer: return mixerVisible();
    case EditorShortcut::settings: return editorSettingsVisible();
    case EditorShortcut::text:
    case EditorShortcut::graphics:
    case EditorShortcut::audio: return false;
    }
    return false;
}

QString VideoTimelineEditorSession::shortcutHelp(EditorShortcut shortcut) const
{
    switch (shortcut) {
    case EditorShortcut::captions:
        return QStringLiteral("Create captions or drag an animated style onto a title track");
    case EditorShortcut::hooks:
        return QStringLiteral("Hooks: guided templates for bold openings, cutouts and backgrounds");
    case EditorShortcut::effects: return QStringLiteral("Effects for the selected clip or track");
    case EditorShortcut::formats: return QStringLiteral("Platforms, shared video and independent versions");
    case EditorShortcut::mixer:
        return mixerVisible() ? QStringLiteral("Return to timeline") : QStringLiteral("Open mixer");
    default: return {};
    }
}

void VideoTimelineEditorSession::pressShortcut(EditorShortcut shortcut, bool sidebar)
{
    if (locked())
        return;
    switch (shortcut) {
    case EditorShortcut::captions:
        // The origin is stored before the popover is toggled, because popoverShown() combines both
        // values to decide which of the two forms shows it. Visibility is one flag for both forms:
        // with the popover open from the sidebar, a press on the other form closes it and does not
        // move it.
        setCaptionStylesFromSidebar(sidebar);
        setCaptionStylesVisible(!captionStylesVisible());
        break;
    case EditorShortcut::hooks:
        setHooksFromSidebar(sidebar);
        setHooksVisible(!hooksVisible());
        break;
    case EditorShortcut::effects:
        // Sets up what inspectorShown() asks for, the edit workspace, no expanded viewer and the
        // visible flag, so a second press keeps the effects page open instead of hiding it.
        openCreativeWorkspace(CreatorEditingWorkspace::edit);
        setExpandedViewer(false);
        setInspectorPage(QStringLiteral("Effects"));
        setInspectorVisible(true);
        break;
    case EditorShortcut::formats: setDestinationsVisible(true); break;
    case EditorShortcut::mixer:
        // In another workspace the mixer is off the screen whatever its flag says, so the press
        // shows it. Toggling there would switch off a flag that was still on and open the timeline
        // instead.
        if (creativeWorkspace() != CreatorEditingWorkspace::edit) {
            openCreativeWorkspace(CreatorEditingWorkspace::edit);
            setMixerVisible(true);
        } else {
            setMixerVisible(!mixerVisible());
        }
        break;
    case EditorShortcut::settings: setEditorSettingsVisible(true); break;
    case EditorShortcut::media:
    case EditorShortcut::text:
    case EditorShortcut::graphics:
    case EditorShortcut::audio: break; // menus
    }
}

bool VideoTimelineEditorSession::popoverShown(EditorShortcut shortcut, bool sidebar) const
{
    if (shortcut == EditorShortcut::captions)
        return captionStylesVisible() && captionStylesFromSidebar() == sidebar;
    if (shortcut == EditorShortcut::hooks)
        return hooksVisible() && hooksFromSidebar() == sidebar;
    return false;
}

// Both forms share one visibility flag. If the captions popover is open from the sidebar and the
// other form reports it hidden, popoverShown() is already false for that form, so nothing is
// written and the sidebar's popover stays open.
void VideoTimelineEditorSession::setPopoverShown(EditorShortcut shortcut, bool sidebar, bool shown)
{
    // Only the form that shows the popover writes through it.
    if (popoverShown(shortcut, sidebar) == shown)
        return;
    if (shortcut == EditorShortcut::captions)
        setCaptionStylesVisible(shown);
    else if (shortcut == EditorShortcut::hooks)
        setHooksVisible(shown);
}

void VideoTimelineEditorSession::openAudioMixer()
{
    openCreativeWorkspace(CreatorEditingWorkspace::edit);
    setMixerPage(QStringLiteral("Audio"));
    setMixerVisible(true);
}

bool VideoTimelineEditorSession::recordVoiceoverEnabled() const
{
    return !locked() && m_controller->ready() && !m_controller->players().isEmpty();
}

void VideoTimelineEditorSession::recordVoiceover()
{
    // The condition is tested again here, so a call that does not come from an enabled button has
    // no effect.
    if (!recordVoiceoverEnabled())
        return;
    // A waiting refresh is cancelled and playback paused before the voiceover panel appears.
    cancelScheduledRefresh();
    m_controller->pause(true);
    setVoiceVisible(true);
}

void VideoTimelineEditorSession::selectExistingHook()
{
    setHooksVisible(false);
    m_controller->pause(true);
    // One copy serves both the search for hook items and the loops below, so ids and times come
    // from the same state of the design.
    const VideoDesign current = design();
    const SelectionSet items = CreatorHooks::existingItems(current);
    setTimelineSelection(items);
    // The timeline selects the whole set, while the single selection takes the first item in the
    // set's own order, which need not be the earliest. The empty test is needed because begin() of
    // an empty set must not be dereferenced.
    setSelection(items.isEmpty() ? Selection{} : Selection{*items.begin()});
    setInspectorVisible(true);
    // Starts empty so that finding nothing differs from finding time 0. Selected clips at 4.0 and
    // 2.5 with a title at 3.0 seek to 2.5; with no match the playhead stays where it is.
    std::optional<double> earliest;
    const auto consider = [&earliest](double time) { earliest = earliest ? std::min(*earliest, time) : time; };
    for (const VideoClip& clip : current.clips)
        if (items.contains(VideoTimelineSelection::video(clip.id)))
            consider(clip.position);
    for (const VideoTitle& title : current.titles)
        if (items.contains(VideoTimelineSelection::title(title.id)))
            consider(title.start);
    if (earliest)
        m_controller->seek(*earliest);
}

QList<CreatorVideoTemplate> VideoTimelineEditorSession::cinematicTitles()
{
    QList<CreatorVideoTemplate> titles;
    // A preset counts as a cinematic title when it has a subtitle; the order of
    // CreatorVideoTemplate::all() is kept.
    for (const CreatorVideoTemplate& preset : CreatorVideoTemplate::all())
        if (!preset.subtitle.isEmpty())
            titles.append(preset);
    return titles;
}

// ---- toolbar ----

QString VideoTimelineEditorSession::inspectorHelp() const
{
    // The wording follows what is on screen and not the stored flag, so it reads "Show" whenever
    // toggleInspector() would reveal the inspector.
    return (inspectorShown() ? QStringLiteral("Hide") : QStringLiteral("Show")) + QStringLiteral(" inspector");
}

void VideoTimelineEditorSession::toggleInspector()
{
    // In another workspace or with the expanded viewer the inspector is hidden even if its flag is
    // on. Flipping the flag there could turn it off and show nothing, so the first two branches
    // set it to true and only the last one toggles.
    if (creativeWorkspace() != CreatorEditingWorkspace::edit) {
        openCreativeWorkspace(CreatorEditingWorkspace::edit);
        setInspectorVisible(true);
    } else if (expandedViewer()) {
        setExpandedViewer(false);
        setInspectorVisible(true);
    } else {
        setInspectorVisible(!inspectorVisible());
    }
}

QStringList VideoTimelineEditorSession::keyboardShortcutLines()
{
    const QString dash = QStringLiteral(" \u2014 ");
    const QString dot = QStringLiteral(" \u00b7 ");
    // This is display text and binds no keys, so a changed key binding needs its line here changed
    // by hand. The dash parts keys from their meaning, and the dot parts several shortcuts that
    // share a line.
    return {
        QStringLiteral("Space") + dash + QStringLiteral("Play / pause"),
        QStringLiteral("Ctrl-R") + dash + QStringLiteral("Change clip speed"),
        QStringLiteral("Ctrl-minus / plus (or equals)") + dash + QStringLiteral("Zoom timeline after clicking it"),
        QStringLiteral("J / K / L") + dash + QStringLiteral("Reverse / stop / forward; repeat J or L to speed up"),
        QStringLiteral("\u2190 / \u2192") + dash + QStringLiteral("Previous / next frame"),
        QStringLiteral("Shift-\u2190 / \u2192") + dash + QStringLiteral("Back / forward 10 frames"),
        QStringLiteral("\u2191 / \u2193") + dash + QStringLiteral("Previous / next edit"),
        QStringLiteral("Home / End") + dash + QStringLiteral("Timeline start / end"),
        QStringLiteral("A") + dash + QStringLiteral("Select") + dot + QStringLiteral("B") + dash + QStringLiteral("Blade")
            + dot + QStringLiteral("Ctrl-B") + dash + QStringLiteral("Cut at playhead"),
        QStringLiteral("Ctrl-Z") + dash + QStringLiteral("Undo") + dot + QStringLiteral("Shift-Ctrl-Z") + dash
            + QStringLiteral("Redo"),
        QStringLiteral("Shift-click or drag empty space") + dash + QStringLiteral("Select multiple clips"),
        QStringLiteral("Ctrl-C / V") + dash + QStringLiteral("Copy / paste regions at playhead"),
        QStringLiteral("Alt-drag / Ctrl-D") + dash + QStringLiteral("Duplicate regions"),
        QStringLiteral("Shift-Ctrl-V") + dash + QStringLiteral("Paste attributes"),
        QStringLiteral("Delete") + dash + QStringLiteral("Remove selected clips from timeline"),
    };
}
