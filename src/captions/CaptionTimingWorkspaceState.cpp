#include "captions/CaptionTimingWorkspaceState.h"

#include "editor/VideoEditorControllerInterface.h"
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
        return a.id.toString(QUuid::WithoutBraces).toUpper() < b.id.toString(QUuid::WithoutBraces).toUpper();
    });
    // The output may show a caption cut to its clip and styled; the list holds the stored one, in
    // the output's form, so that edits address the words they show.
    const std::optional<VideoDestination> destination = design.destination(m_inputs.profileID);
    m_captions.clear();
    for (const VideoTitle& shown : visible) {
        const auto stored = std::find_if(design.titles.cbegin(), design.titles.cend(),
                                         [&shown](const VideoTitle& title) { return title.id == shown.id; });
        m_captions.append(stored != design.titles.cend() ? stored->resolved(destination) : shown);
    }
    if (const std::optional<VideoTitle> current = title()) {
        const int words = int(CaptionAnimation::words(*current).size());
        m_wordIndex = std::clamp(m_wordIndex, 0, std::max(words - 1, 0));
    }
    emit captionsChanged();
}

void CaptionTimingWorkspaceState::appear()
{
    refreshCaptions();
    std::optional<QUuid> first;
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
    return {std::min(ratio * space.height(), space.width()), std::min(space.width() / ratio, space.height())};
}
