/*
 * Inserts titles, title templates and graphics into the timeline as overlays. Each insertion edits
 * a copy of design(), writes it back through setDesign, then moves the selection and shows the
 * inspector. The design is written before the selection changes, so the selected ID already exists
 * in it. New overlays that don't go onto a chosen title track get their scope from the edited
 * profile.
 */
#include "editor/VideoTimelineEditorSession.h"

#include "assets/GraphicFonts.h"

#include <algorithm>

namespace {

constexpr double overlayLength = 3;

} // namespace

void VideoTimelineEditorSession::addTitle()
{
    const double time = controller().position();
    // When insertTitle returns no ID, the code falls through and creates a free title in a new
    // overlay scope, starting again from design().
    if (const std::optional<QString> trackID = selectedTitleTrackID()) {
        VideoDesign next = design();
        const std::optional<QUuid> id = next.insertTitle(*trackID, time);
        setDesign(next);
        if (id) {
            setSelection(VideoTimelineSelection::title(*id));
            setInspectorVisible(true);
            return;
        }
    }
    VideoTitle title;
    const double latest = std::max(design().duration() - 0.1, 0.0);
    // Keeps the start at least 0.1 s before the project end and never negative. In a 10 s project
    // with the playhead at 10, the title runs from 9.9 to 12.9; in an empty project it runs from 0
    // to 3.
    title.start = std::max(std::min(latest, time), 0.0);
    title.end = title.start + overlayLength;
    const QStringList fonts = m_fontNames ? m_fontNames() : GraphicFonts::names();
    const QString anton = QStringLiteral("Anton-Regular");
    title.font = fonts.contains(anton) ? anton : QStringLiteral("HelveticaNeue-Bold");
    VideoDesign next = design();
    title.destinationScope = next.newOverlayScope(editedProfileID());
    next.titles.append(title);
    setDesign(next);
    setSelection(VideoTimelineSelection::title(title.id));
    setInspectorVisible(true);
}

void VideoTimelineEditorSession::addCinematicTitle(const CreatorVideoTemplate& preset)
{
    const QList<VideoTitle> pieces = preset.design().titles;
    const double time = std::max(controller().position(), 0.0);
    VideoDesign next = design();
    const QList<QUuid> ids = next.insertTitleTemplate(pieces, time, editedProfileID(), selectedTitleTrackID());
    setDesign(next);
    SelectionSet added;
    for (const QUuid& id : ids)
        added.insert(VideoTimelineSelection::title(id));
    setTimelineSelection(added);
    // The first piece becomes the primary selection beside the full set; a template that yields no
    // pieces leaves none.
    setSelection(ids.isEmpty() ? Selection{} : Selection{VideoTimelineSelection::title(ids.first())});
    setSelectedTrackID(std::nullopt);
    setInspectorVisible(true);
    setNotice(QStringLiteral("Template added to one title track. Its text pieces are selected together; "
                             "Shift-click changes the selection."));
}

void VideoTimelineEditorSession::addGraphic(VideoGraphicKind kind, const std::optional<VideoMediaReference>& source)
{
    VideoGraphic graphic;
    graphic.kind = kind;
    graphic.source = source;
    graphic.start = controller().position();
    graphic.end = graphic.start + overlayLength;
    VideoDesign next = design();
    graphic.destinationScope = next.newOverlayScope(editedProfileID());
    next.graphics.append(graphic);
    setDesign(next);
    setSelection(VideoTimelineSelection::graphic(graphic.id));
    setSelectedTrackID(std::nullopt);
    setInspectorVisible(true);
}
