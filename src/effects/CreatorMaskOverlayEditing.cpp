/*
 * Turns presses, moves and keys on the mask overlay into new mask configurations. With drawing on,
 * presses collect source points in a draft, which completeDrawing() turns into a polygon mask.
 * With drawing off, a press on a vertex starts a drag that edits a separate copy, publishes it at
 * intervals and ends in finishDrag(). Inserting or removing a vertex is a single step through
 * commit(). Values are stored in m_configuration before changed is emitted, so a host that pushes
 * the same value back causes no further work.
 */
#include "CreatorMaskOverlayEditing.h"

#include "model/VideoEffectError.h"

#include <algorithm>
#include <cmath>

namespace {

double distance(Geometry::Point a, Geometry::Point b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Distance from the location to the segment from a to b; a zero-length segment measures to a.
double segmentDistance(Geometry::Point location, Geometry::Point a, Geometry::Point b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    if (lengthSquared == 0)
        return distance(location, a);
    // t is the projection of the location onto the line, clamped so that it stays between the end
    // points. From (0,0) to (10,0), the location (13,4) gives t = 1.3, clamped to 1, and so the
    // distance 5 to (10,0).
    const double t = std::clamp(((location.x - a.x) * dx + (location.y - a.y) * dy) / lengthSquared, 0.0, 1.0);
    return distance(location, {a.x + t * dx, a.y + t * dy});
}

} // namespace

CreatorMaskOverlayEditing::CreatorMaskOverlayEditing(QObject* parent) : QObject(parent) {}

// A drag in progress is left alone, and so is the selection. The selected index may therefore lie
// past the end of a new, shorter outline, which is why its users check the range first.
void CreatorMaskOverlayEditing::setConfiguration(const std::optional<CreatorMaskConfiguration>& configuration)
{
    // The host pushes its values on every sync: only a change redraws.
    if (configuration == m_configuration)
        return;
    m_configuration = configuration;
    emit redrawRequested();
}

void CreatorMaskOverlayEditing::setGeometry(const CreatorMaskGeometry& geometry)
{
    if (geometry == m_geometry)
        return;
    m_geometry = geometry;
    emit redrawRequested();
}

// Takes the host's value without emitting drawingChanged; that signal is for drawing that ends in
// here, by completion or cancelling.
void CreatorMaskOverlayEditing::setDrawing(bool drawing)
{
    if (drawing == m_drawing)
        return;
    m_drawing = drawing;
    m_draft.clear();
    m_hover.reset();
    emit redrawRequested();
}

bool CreatorMaskOverlayEditing::polygon() const
{
    return m_configuration && m_configuration->mode == CreatorMaskConfiguration::Mode::polygon;
}

QList<CreatorMaskOverlayEditing::Mapped> CreatorMaskOverlayEditing::mappedOutline() const
{
    // The drag copy takes precedence, so the outline follows the pointer between two published
    // updates.
    const std::optional<CreatorMaskConfiguration>& shown = m_dragValue ? m_dragValue : m_configuration;
    QList<Mapped> mapped;
    if (!shown)
        return mapped;
    // Points that do not map are skipped, so a place in this list is not an index into the
    // outline. If point 1 of four does not map, the entries carry the indices 0, 2 and 3.
    for (qsizetype i = 0; i < shown->points.size(); ++i)
        if (const std::optional<Geometry::Point> view = m_geometry.viewPoint(shown->points[i]))
            mapped.append({i, *view});
    return mapped;
}

std::optional<qsizetype> CreatorMaskOverlayEditing::nearestVertex(Geometry::Point location) const
{
    std::optional<qsizetype> best;
    double bestDistance = 0;
    for (const Mapped& point : mappedOutline()) {
        const double d = distance(point.view, location);
        if (!best || d < bestDistance) {
            best = point.index;
            bestDistance = d;
        }
    }
    // The limit is inclusive here: a vertex exactly 9 away is reached, while nearestEdge() needs
    // less than 9.
    if (best && bestDistance <= reach)
        return best;
    return std::nullopt;
}

std::optional<qsizetype> CreatorMaskOverlayEditing::nearestEdge(Geometry::Point location) const
{
    const QList<Mapped> mapped = mappedOutline();
    if (mapped.size() < 3)
        return std::nullopt;
    std::optional<qsizetype> best;
    double bestDistance = reach;
    for (qsizetype i = 0; i < mapped.size(); ++i) {
        // The modulo adds the closing edge: with four points, the last one pairs with the first.
        const double d = segmentDistance(location, mapped[i].view, mapped[(i + 1) % mapped.size()].view);
        if (d < bestDistance) {
            best = mapped[i].index;
            bestDistance = d;
        }
    }
    return best;
}

bool CreatorMaskOverlayEditing::catchesAny() const
{
    return m_geometry.valid() && (m_drawing || polygon());
}

bool CreatorMaskOverlayEditing::catches(Geometry::Point location, Geometry::Size bounds) const
{
    // Written as a negated whole so that a NaN coordinate is rejected too. The right and bottom
    // borders are outside.
    if (!(location.x >= 0 && location.y >= 0 && location.x < bounds.width && location.y < bounds.height))
        return false;
    if (!m_geometry.valid())
        return false;
    if (m_drawing)
        return true;
    if (!polygon())
        return false;
    // Tests whether an index was found, not its value, so vertex 0 counts as a hit.
    return nearestVertex(location) || nearestEdge(location);
}

void CreatorMaskOverlayEditing::pointerMoved(Geometry::Point location)
{
    if (!m_drawing)
        return;
    m_hover = location;
    emit redrawRequested();
}

void CreatorMaskOverlayEditing::pressed(Geometry::Point location, int clickCount, bool option)
{
    if (!m_geometry.valid())
        return;
    if (m_drawing) {
        const std::optional<Geometry::Point> first =
            m_draft.isEmpty() ? std::nullopt : m_geometry.viewPoint(m_draft.first());
        // Tested before anything is appended, so the press that closes the outline adds no point.
        // If the first point does not map into the view, only a double-click closes here.
        if (m_draft.size() > 2 && ((first && distance(*first, location) < closeDistance) || clickCount > 1)) {
            completeDrawing();
            return;
        }
        const std::optional<CreatorMaskPoint> source = m_geometry.sourcePoint(location, false);
        if (m_draft.size() < CreatorMaskConfiguration::maximumPoints && source && source->valid()) {
            const std::optional<Geometry::Point> last =
                m_draft.isEmpty() ? std::nullopt : m_geometry.viewPoint(m_draft.last());
            // Ignored without a beep. The second press of a double-click on a draft too short to
            // close usually ends here.
            if (last && distance(*last, location) < minimumStep)
                return;
            m_draft.append(*source);
            m_hover = location;
            emit redrawRequested();
            return;
        }
        emit beep();
        return;
    }
    if (!polygon())
        return;
    // Vertices win over edges, so an option press near a corner drags it rather than inserting a
    // point.
    if (const std::optional<qsizetype> vertex = nearestVertex(location)) {
        m_selected = vertex;
        m_dragOriginal = m_configuration;
        m_dragValue = m_configuration;
        // Zero lets the first move publish at once, provided its timestamp is at least one
        // interval.
        m_lastUpdate = 0;
        emit editingChanged(true);
        emit redrawRequested();
        return;
    }
    if (!option || m_configuration->points.size() >= CreatorMaskConfiguration::maximumPoints)
        return;
    const std::optional<qsizetype> edge = nearestEdge(location);
    const std::optional<CreatorMaskPoint> source = m_geometry.sourcePoint(location, true);
    if (!edge || !source)
        return;
    CreatorMaskConfiguration updated = *m_configuration;
    // The new vertex goes right after the edge's starting point. On the closing edge of a
    // four-point outline, edge 3 gives index 4, which appends.
    updated.points.insert(*edge + 1, *source);
    // Selected before the commit, so the redraw it requests already shows the new handle as
    // selected.
    m_selected = *edge + 1;
    commit(updated);
}

void CreatorMaskOverlayEditing::dragged(Geometry::Point location, double timestamp)
{
    if (!m_dragValue || !m_selected || *m_selected < 0 || *m_selected >= m_dragValue->points.size())
        return;
    // A location without a source point leaves the vertex where it last was.
    if (const std::optional<CreatorMaskPoint> source = m_geometry.sourcePoint(location, true))
        m_dragValue->points[*m_selected] = *source;
    // With an interval of about 0.033 s, moves at 1.00, 1.02 and 1.04 publish at 1.00 and 1.04;
    // the one at 1.02 only redraws.
    if (timestamp - m_lastUpdate >= publishInterval) {
        m_lastUpdate = timestamp;
        m_configuration = m_dragValue;
        emit changed(m_configuration);
    }
    emit redrawRequested();
}

void CreatorMaskOverlayEditing::released(Geometry::Point location, double timestamp)
{
    if (!isDragging())
        return;
    // Takes in the final position, which finishDrag() then publishes whatever the interval says.
    dragged(location, timestamp);
    finishDrag(false);
}

bool CreatorMaskOverlayEditing::keyPressed(Key key)
{
    switch (key) {
    case Key::complete:
        if (!m_drawing)
            return false;
        completeDrawing();
        return true;
    case Key::remove:
        // While drawing, this key takes back the last draft point and is consumed even when the
        // draft is empty.
        if (m_drawing) {
            if (!m_draft.isEmpty()) {
                m_draft.removeLast();
                emit redrawRequested();
            }
            return true;
        }
        // More than three points are required, so that a removal leaves at least a triangle.
        if (polygon() && m_selected && *m_selected >= 0 && *m_selected < m_configuration->points.size()
            && m_configuration->points.size() > 3) {
            CreatorMaskConfiguration updated = *m_configuration;
            updated.points.removeAt(*m_selected);
            // After the removal the old index would name the following vertex or none.
            m_selected.reset();
            commit(updated);
        } else {
            emit beep();
        }
        return true;
    case Key::cancel:
        cancel();
        return true;
    }
    return false;
}

void CreatorMaskOverlayEditing::publish(const std::optional<CreatorMaskConfiguration>& configuration)
{
    m_configuration = configuration;
    emit redrawRequested();
    emit changed(configuration);
}

void CreatorMaskOverlayEditing::cancel()
{
    finishDrag(true);
    cancelDrawing();
}

void CreatorMaskOverlayEditing::cancelDrawing()
{
    // Also ends the round trip when a host answers drawingChanged(false) with setDrawing(false):
    // the flag is already down by then.
    if (!m_drawing)
        return;
    m_draft.clear();
    m_hover.reset();
    m_drawing = false;
    emit drawingChanged(false);
    emit redrawRequested();
}

void CreatorMaskOverlayEditing::discardInteraction()
{
    // Read before the resets, because isDragging() looks at m_dragOriginal. The editing session
    // still has to be closed for the host, though no value is published.
    const bool wasDragging = isDragging();
    m_dragOriginal.reset();
    m_dragValue.reset();
    m_selected.reset();
    if (wasDragging)
        emit editingChanged(false);
}

void CreatorMaskOverlayEditing::completeDrawing()
{
    // The complete key can arrive with any draft size, unlike the closing press, which has checked
    // it.
    if (m_draft.size() < 3) {
        emit beep();
        return;
    }
    CreatorMaskConfiguration drawn(CreatorMaskConfiguration::Mode::polygon);
    drawn.enabled = true;
    // Feather and inversion carry over from the mask being replaced; the new mask is switched on
    // even if the old one was off.
    if (m_configuration) {
        drawn.inverted = m_configuration->inverted;
        drawn.feather = m_configuration->feather;
    }
    drawn.points = m_draft;
    try {
        drawn.validated();
    } catch (const VideoEffectError&) {
        // A rejected outline leaves the draft and the drawing mode as they were.
        return;
    }
    // Published while m_drawing is still set, so a slot connected to changed sees drawing as not
    // yet over.
    commit(drawn);
    m_draft.clear();
    m_hover.reset();
    m_drawing = false;
    emit drawingChanged(false);
    emit redrawRequested();
}

// Wraps a one-step change in the same editingChanged pair that a drag sends at its press and
// release.
void CreatorMaskOverlayEditing::commit(const CreatorMaskConfiguration& configuration)
{
    emit editingChanged(true);
    publish(configuration);
    emit editingChanged(false);
    emit redrawRequested();
}

void CreatorMaskOverlayEditing::finishDrag(bool cancel)
{
    if (!isDragging())
        return;
    // Copied out because both members are reset before the publish. The selection is kept, so the
    // dragged vertex can be removed next.
    const std::optional<CreatorMaskConfiguration> value = cancel || !m_dragValue ? m_dragOriginal : m_dragValue;
    // Cleared before publishing so that a host answering the publish sees the drag over.
    m_dragOriginal.reset();
    m_dragValue.reset();
    publish(value);
    emit editingChanged(false);
    emit redrawRequested();
}

CreatorMaskOverlayEditing::Outline CreatorMaskOverlayEditing::outline() const
{
    Outline outline;
    if (!m_geometry.valid())
        return outline;
    if (m_drawing) {
        for (const CreatorMaskPoint& point : m_draft)
            if (const std::optional<Geometry::Point> view = m_geometry.viewPoint(point))
                outline.points.append(*view);
        // Without a first point there is no hover either, so no rubber band is shown.
        if (outline.points.isEmpty())
            return outline;
        outline.closed = false;
        outline.hover = m_hover;
        for (qsizetype i = 0; i < outline.points.size(); ++i)
            outline.handles.append({outline.points[i], i == 0 ? 10.0 : 8.0, false});
        return outline;
    }
    if (!polygon())
        return outline;
    for (const Mapped& point : mappedOutline()) {
        outline.points.append(point.view);
        // An empty selection equals no index, so no handle is marked then.
        const bool selected = m_selected == point.index;
        outline.handles.append({point.view, selected ? 10.0 : 8.0, selected});
    }
    outline.dashed = !m_configuration->enabled;
    return outline;
}
