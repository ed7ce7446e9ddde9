/*
 * Keeps the selection, viewport and caption list of the timing workspace in step with the
 * document. An edit pauses playback, changes a copy of the design and writes it back; the
 * document's signal then rebuilds the list through refreshCaptions. Selection is held as an id and
 * a word index rather than a pointer, so it survives that rebuild. The list stays empty until
 * appear() or a first design change fills it.
 */
#include "captions/CaptionTimingWorkspaceState.h"

#include "controller/VideoEditorControllerInterface.h"
#include "model/CaptionAnimation.h"
#include "model/VideoAspect.h"

#include <algorithm>
#include <cmath>

CaptionTimingWorkspaceState::CaptionTimingWorkspaceState(CaptionTimingDocument& document,
                                                         VideoEditorControllerInterface& controller, Inputs inputs,
                                                         QObject* parent)
    : QObject(parent), m_document(&document), m_controller(&controller), m_inputs(std::move(inputs))
{
    connect(&document, &CaptionTimingDocument::designChanged, this, &CaptionTimingWorkspaceState::refreshCaptions);
}

std::optional<VideoTitle> CaptionTimingWorkspaceState::title() const
{
    if (m_captions.isEmpty())
        return std::nullopt;
    // The selected id may name a caption that has since left the list; the first caption then
    // stands in. A copy is returned because an edit rebuilds m_captions while callers still use
    // the title.
    if (m_selected) {
        for (const VideoTitle& caption : m_captions)
            if (caption.id == *m_selected)
                return caption;
    }
    return m_captions.first();
}

void CaptionTimingWorkspaceState::setWholeTrack(bool on)
{
    if (on == m_wholeTrack)
        return;
    m_wholeTrack = on;
    emit viewChanged();
}

double CaptionTimingWorkspaceState::frame() const
{
    const int fps = m_document->design().timelineFPS;
    return 1.0 / (fps < 2 ? 1 : fps);
}

void CaptionTimingWorkspaceState::refreshCaptions()
{
    const VideoDesign& design = m_document->design();
    QList<VideoTitle> visible;
    for (const VideoTitle& title : design.visibleTitles(m_inputs.profileID))
        if (title.isCaption.value_or(false))
            visible.append(title);
    std::stable_sort(visible.begin(), visible.end(), [](const VideoTitle& a, const VideoTitle& b) {
        if (a.start != b.start)
            return a.start < b.start;
        // The id breaks ties so that captions with equal starts keep one order across refreshes,
        // whatever order the design gives them in.
        return a.id.toString(QUuid::WithoutBraces).toUpper() < b.id.toString(QUuid::WithoutBraces).toUpper();
    });
    // The output may show a caption cut to its clip and styled; the list holds the stored one, in
    // the output's form, so that edits address the words they show.
    const std::optional<VideoDestination> destination = design.destination(m_inputs.profileID);
    m_captions.clear();
    for (const VideoTitle& shown : visible) {
        const auto stored = std::find_if(design.titles.cbegin(), design.titles.cend(),
                                         [&shown](const VideoTitle& title) { return title.id == shown.id; });
        // A shown title with no stored counterpart is listed as shown.
        m_captions.append(stored != design.titles.cend() ? stored->resolved(destination) : shown);
    }
    if (const std::optional<VideoTitle> current = title()) {
        const int words = int(CaptionAnimation::words(*current).size());
        // An edit can leave the caption with fewer words: index 4 with three words left becomes 2,
        // and with no words it becomes 0. The selected id is left alone, so a caption that comes
        // back is selected again.
        m_wordIndex = std::clamp(m_wordIndex, 0, std::max(words - 1, 0));
    }
    emit captionsChanged();
}

void CaptionTimingWorkspaceState::appear()
{
    refreshCaptions();
    std::optional<QUuid> first;
    // The requested caption counts only if this output lists it, which is why the list is
    // refreshed first.
    for (const VideoTitle& caption : m_captions)
        if (m_inputs.initialSelection && caption.id == *m_inputs.initialSelection)
            first = caption.id;
    if (!first && !m_captions.isEmpty())
        first = m_captions.first().id;
    m_selected = first;
    if (const std::optional<VideoTitle> current = title())
        recenter(*current);
    emit selectionChanged();
}

void CaptionTimingWorkspaceState::recenter(const VideoTitle& caption)
{
    // The view starts half a second before the caption and ends a second after it, but spans at
    // least 4 seconds: a caption from 10 to 15 gives origin 9.5 and span 6.5, one from 10 to 12
    // gives span 4.
    m_viewportOrigin = std::max(caption.start - 0.5, 0.0);
    m_viewportSpan = std::max(caption.end - m_viewportOrigin + 1, 4.0);
    emit viewChanged();
}

void CaptionTimingWorkspaceState::select(const VideoTitle& caption, int wordIndex, bool recenterOnIt)
{
    if (recenterOnIt)
        recenter(caption);
    m_selected = caption.id;
    m_wordIndex = wordIndex;
    emit selectionChanged();
    m_controller->pause(true);
    double time = caption.start;
    const QList<CaptionWord> words = CaptionAnimation::words(caption);
    // Word starts are fractions of the caption, so a word at 0.25 in a caption from 10 to 14 seeks
    // to 11. An index outside the words seeks to the caption's start.
    if (wordIndex >= 0 && wordIndex < words.size())
        time += words[wordIndex].start * (caption.end - caption.start);
    m_controller->seek(time);
}

void CaptionTimingWorkspaceState::togglePlayback()
{
    m_controller->toggle();
}

void CaptionTimingWorkspaceState::step(int frames)
{
    // Pausing comes before the position is read, so the step counts from where playback stopped.
    // Negative frames step back.
    m_controller->pause(true);
    m_controller->seek(m_controller->position() + frames * frame());
}

void CaptionTimingWorkspaceState::history(bool redo)
{
    if (m_inputs.onHistory)
        m_inputs.onHistory(redo);
}

void CaptionTimingWorkspaceState::zoomBy(int direction)
{
    // Any direction below 1, zero included, zooms out by 1/1.4. From 180 a step in gives 252; at a
    // limit the value does not change and no signal is sent.
    const double factor = direction < 1 ? 0.7142857142857143 : 1.4;
    const double next = std::min(std::max(m_zoom * factor, minimumZoom), maximumZoom);
    if (next == m_zoom)
        return;
    m_zoom = next;
    emit viewChanged();
}

void CaptionTimingWorkspaceState::scrub(double time, bool finished)
{
    m_controller->scrub(time, finished);
}

void CaptionTimingWorkspaceState::playFromCaption()
{
    const std::optional<VideoTitle> current = title();
    if (!current)
        return;
    // The pause makes the following toggle start playback even if the controller was already
    // playing. Playback begins 0.3 seconds ahead of the caption, but not before 0.
    m_controller->pause(true);
    m_controller->seek(std::max(current->start - 0.3, 0.0));
    m_controller->toggle();
}

void CaptionTimingWorkspaceState::close()
{
    if (m_inputs.onClose)
        m_inputs.onClose();
}

QString CaptionTimingWorkspaceState::heading() const
{
    return QStringLiteral("CAPTIONS · ") + QString::number(m_captions.size());
}

QString CaptionTimingWorkspaceState::footer() const
{
    return QStringLiteral("One row per word · ") + QString::number(m_document->design().timelineFPS)
           + QStringLiteral(" fps · Timing uses the shared timeline; style follows format links.");
}

QString CaptionTimingWorkspaceState::timeRange(const VideoTitle& caption)
{
    return QString::asprintf("%.2f – %.2f s", caption.start, caption.end);
}

QString CaptionTimingWorkspaceState::positionText(double seconds)
{
    return QString::asprintf("%.3f s", seconds);
}

double CaptionTimingWorkspaceState::aspectRatio() const
{
    for (const VideoOutputProfile& profile : m_document->design().profiles())
        if (profile.id() == m_inputs.profileID)
            return ratio(profile.settings.aspect);
    return 1.7777777777777777;
}

QSizeF CaptionTimingWorkspaceState::pictureSize(double ratio, QSizeF space)
{
    // Each side is limited by the other: a ratio of 2 in a space of 1000 by 800 gives 1000 by 500.
    return {std::min(ratio * space.height(), space.width()), std::min(space.width() / ratio, space.height())};
}

void CaptionTimingWorkspaceState::setZoom(double zoom)
{
    const double next = std::clamp(zoom, minimumZoom, maximumZoom);
    // The argument itself is tested because infinity would clamp to the maximum and NaN would pass
    // through the clamp.
    if (!std::isfinite(zoom) || next == m_zoom)
        return;
    m_zoom = next;
    emit viewChanged();
}

void CaptionTimingWorkspaceState::zoomOut()
{
    setZoom(std::max(m_zoom / 1.4, minimumZoom));
}

void CaptionTimingWorkspaceState::zoomIn()
{
    setZoom(std::min(m_zoom * 1.4, maximumZoom));
}

QList<VideoTitle> CaptionTimingWorkspaceState::nearby() const
{
    return CaptionWordTimelineLayout::nearby(m_captions, m_viewportOrigin, m_viewportSpan);
}

QList<CaptionWordLane> CaptionTimingWorkspaceState::lanes(double laneWidth) const
{
    CaptionWordTimelineLayout::Viewport viewport;
    viewport.origin = m_viewportOrigin;
    viewport.span = m_viewportSpan;
    viewport.zoom = m_zoom;
    viewport.width = laneWidth;
    viewport.position = m_controller->position();
    if (const std::optional<VideoTitle> current = title())
        viewport.selectedCaption = current->id;
    viewport.wordIndex = m_wordIndex;
    viewport.fps = m_document->design().timelineFPS;
    return CaptionWordTimelineLayout::lanes(nearby(), viewport);
}

void CaptionTimingWorkspaceState::selectWord(const CaptionWordLane& lane)
{
    for (const VideoTitle& caption : m_captions)
        if (caption.id == lane.captionID) {
            // The view is not recentred, so the lanes stay put under the tap. A lane whose caption
            // has left the list does nothing.
            select(caption, lane.index, false);
            return;
        }
}

void CaptionTimingWorkspaceState::selectQuietly(const QUuid& captionID, int wordIndex)
{
    // Unlike select, this neither pauses nor seeks, so a drag leaves the playhead where it is;
    // repeating the same selection sends no signal.
    if (m_selected == captionID && m_wordIndex == wordIndex)
        return;
    m_selected = captionID;
    m_wordIndex = wordIndex;
    emit selectionChanged();
}

void CaptionTimingWorkspaceState::beginWordEdit(const CaptionWordLane& lane)
{
    if (m_controller->playing())
        m_controller->pause(true);
    selectQuietly(lane.captionID, lane.index);
}

void CaptionTimingWorkspaceState::commitWord(const CaptionWordLane& lane, CaptionTimingEdit edge, double delta)
{
    // Selecting before the edit means the refresh that follows checks the word index against this
    // lane's caption, not the one selected earlier.
    selectQuietly(lane.captionID, lane.index);
    edit([&](VideoDesign& design) {
        CaptionTimingEditing::word(lane.captionID, lane.index, edge, delta, m_inputs.profileID, design);
    });
}

std::optional<CaptionTimingWorkspaceState::Word> CaptionTimingWorkspaceState::selectedWord() const
{
    const std::optional<VideoTitle> current = title();
    if (!current)
        return std::nullopt;
    const QList<CaptionWord> words = CaptionAnimation::words(*current);
    if (m_wordIndex < 0 || m_wordIndex >= words.size())
        return std::nullopt;
    const double span = current->end - current->start;
    const CaptionWord& word = words[m_wordIndex];
    return Word{word.text, current->start + word.start * span, current->start + word.end * span};
}

void CaptionTimingWorkspaceState::edit(const std::function<void(VideoDesign&)>& change)
{
    m_controller->pause(true);
    // The change works on a copy, so observers see one finished design however many fields it
    // sets. The write happens even when the change did nothing, and by the time it returns the
    // caption list has been rebuilt.
    VideoDesign copy = m_document->design();
    change(copy);
    m_document->write(copy);
}

void CaptionTimingWorkspaceState::setCaptionText(const QUuid& captionID, const QString& text)
{
    edit([&](VideoDesign& design) { design.setTitle(captionID, &VideoTitle::text, text, m_inputs.profileID); });
}

void CaptionTimingWorkspaceState::setCaptionStyle(const QUuid& captionID, CaptionStyle style)
{
    edit([&](VideoDesign& design) {
        design.setTitle(captionID, &VideoTitle::captionStyle, std::optional(style), m_inputs.profileID);
    });
}

void CaptionTimingWorkspaceState::shift(double delta)
{
    const std::optional<VideoTitle> current = title();
    if (!current)
        return;
    // Targets are collected before the edit, from the listed captions only: titles on the same
    // track that this output does not show stay where they are. Because they go to one shift call,
    // the caption nearest 0 limits them all.
    QSet<QUuid> targets{current->id};
    if (m_wholeTrack)
        for (const VideoTitle& caption : m_captions)
            if (caption.titleTrackID == current->titleTrackID)
                targets.insert(caption.id);
    edit([&](VideoDesign& design) { CaptionTimingEditing::shift(targets, delta, design); });
}

void CaptionTimingWorkspaceState::adjust(CaptionTimingEdit edge, double delta)
{
    const std::optional<VideoTitle> current = title();
    if (!current)
        return;
    edit([&](VideoDesign& design) {
        // The index may name no word; CaptionTimingEditing::word then leaves the copy as it was.
        CaptionTimingEditing::word(current->id, m_wordIndex, edge, delta, m_inputs.profileID, design);
    });
}
