/*
 * Builds the inspector page for one overlay track, identified by its key. The registered factory
 * reads the key from the panel's session, and the constructor stacks heading, note, style menu
 * place and effect rack in that order. Only the heading is updated by refresh(); the menu and the
 * rack are set up once, for the key and output current at construction.
 */
#include "inspector/ui/OverlayTrackInspectorPage.h"

#include "inspector/TrackInspectorGroups.h"
#include "inspector/ui/ClipInspectorParts.h"
#include "inspector/ui/VideoEffectRack.h"

#include "editor/VideoTimelineEditorSession.h"
#include "editor/VideoEditorImport.h"

#include <QLabel>
#include <QVBoxLayout>

void OverlayTrackInspectorPage::registerPage(InspectorPageTable& pages, CaptionTrackStyleMenuFactory styleMenu)
{
    pages.insert(InspectorPageKind::overlayTrack,
                 [styleMenu = std::move(styleMenu)](InspectorPanel& panel, QWidget* parent) -> QWidget* {
                     const std::optional<QString> key = panel.session().overlayTrackID();
                     // With no overlay track in the session there is no page, and the factory
                     // returns null.
                     return key ? new OverlayTrackInspectorPage(panel.session(), *key, styleMenu, parent) : nullptr;
                 });
}

OverlayTrackInspectorPage::OverlayTrackInspectorPage(VideoTimelineEditorSession& session, const QString& key,
                                                     const CaptionTrackStyleMenuFactory& styleMenu, QWidget* parent)
    : InspectorControl(parent), m_session(session), m_key(key)
{
    QVBoxLayout* stack = ClipInspectorParts::column(this, 14);
    m_heading = ClipInspectorParts::headline(this);
    stack->addWidget(m_heading);
    stack->addWidget(ClipInspectorParts::note(QStringLiteral("Effects apply to every item on this track, in its "
                                                             "assigned formats. The footage underneath stays unchanged."),
                                              this));

    m_stylePlace = new QWidget(this);
    m_stylePlace->setObjectName(QStringLiteral("captionTrackStyleMenu"));
    auto* place = new QVBoxLayout(m_stylePlace);
    place->setContentsMargins(0, 0, 0, 0);
    const std::optional<QString> profileID = session.editedProfileID();
    bool lane = false;
    // The graphics track has no caption style, so its key skips the search. Another key counts as
    // a lane only if the edited output lists it.
    if (key != TrackInspectorGroups::graphicsKey)
        for (const TitleTimelineLane& entry : session.design().titleTimelineLanes(profileID))
            lane = lane || entry.id == key;
    if (lane && styleMenu)
        if (QWidget* menu = styleMenu(session, key, profileID, m_stylePlace))
            place->addWidget(menu);
    // The place is hidden when the key is no lane, when there is no factory, or when the factory
    // returned null, so it leaves no gap in the stack.
    m_stylePlace->setVisible(place->count() > 0);
    stack->addWidget(m_stylePlace);

    m_rack = new VideoEffectRack(session.overlayEffects(key), true, {}, std::nullopt, this);
    m_rack->setFileDialogs(session.editorImport().fileDialogs());
    stack->addWidget(m_rack);
    refresh();
}

// The text is worked out from the design as it stands now, so a changed design shows after the
// next call.
void OverlayTrackInspectorPage::refresh()
{
    m_heading->setText(TrackInspectorGroups::overlayHeading(m_session.design(), m_key));
}
