/*
 * Turns an element's motion keys into handles over a preview, and pointer input into selections or
 * new poses. press() remembers a handle, move() and release() measure the whole translation from
 * that press, and update() turns it into a draft that key() returns in place of the stored key. A
 * drag never alters the stored keys: the new pose leaves through changed(), and it lasts only if
 * new keys come back through setKeys().
 */
#include "motion/CreatorMotionPathOverlayModel.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

CreatorMotionPathOverlayModel::CreatorMotionPathOverlayModel(QObject* parent) : QObject(parent) {}

void CreatorMotionPathOverlayModel::setKeys(const QList<TitleMotionKeyframe>& keys)
{
    if (keys == m_keys)
        return;
    m_keys = keys;
    refreshIndices();
    emit appearanceChanged();
}

void CreatorMotionPathOverlayModel::setOrigin(QPointF origin)
{
    if (origin == m_origin)
        return;
    m_origin = origin;
    emit appearanceChanged();
}

void CreatorMotionPathOverlayModel::setSize(QSizeF size)
{
    if (size == m_size)
        return;
    m_size = size;
    emit appearanceChanged();
}

void CreatorMotionPathOverlayModel::setActiveFraction(double fraction)
{
    if (fraction == m_activeFraction)
        return;
    // Moves with the playhead: redraw only when the shown or the active handles change.
    const auto activeHandles = [this] {
        QList<int> active;
        for (const int i : std::as_const(m_indices))
            if (isActive(i))
                active.append(i);
        return active;
    };
    // Both lists must be taken before the new fraction is stored, because isActive() and
    // refreshIndices() read it.
    const QList<int> shownBefore = m_indices;
    const QList<int> activeBefore = activeHandles();
    m_activeFraction = fraction;
    refreshIndices();
    // Compared element by element: Qt's list comparison reads through a null pointer on empty lists.
    if (std::ranges::equal(m_indices, shownBefore) && std::ranges::equal(activeHandles(), activeBefore))
        return;
    emit appearanceChanged();
}

QList<int> CreatorMotionPathOverlayModel::shownIndices(const QList<TitleMotionKeyframe>& keys, double activeFraction)
{
    const int n = int(keys.size());
    QList<int> shown;
    if (n <= allShownLimit) {
        shown.reserve(n);
        for (int i = 0; i < n; ++i)
            shown.append(i);
        return shown;
    }
    // Rounding the step up keeps the sample at 150 or fewer: 161 keys give step 2 and 81 handles,
    // 400 keys give step 3 and 134.
    const int step = int((n + sampledCount - 1) / sampledCount);
    for (int i = 0; i < n; i += step)
        shown.append(i);
    int nearest = 0;
    for (int i = 1; i < n; ++i) {
        if (std::abs(keys[i].fraction - activeFraction) < std::abs(keys[nearest].fraction - activeFraction))
            nearest = i;
    }
    // The key nearest the playhead and the last key may fall between the steps, so they are added
    // by hand. Either may already be in the sample; sorting first puts such duplicates side by
    // side, which the removal of repeats relies on.
    shown.append(nearest);
    shown.append(n - 1);
    std::sort(shown.begin(), shown.end());
    shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
    return shown;
}

void CreatorMotionPathOverlayModel::refreshIndices()
{
    m_indices = shownIndices(m_keys, m_activeFraction);
}

TitleMotionKeyframe CreatorMotionPathOverlayModel::key(int i) const
{
    if (m_dragging == i && m_draft)
        return *m_draft;
    // An index outside the list gives a default key instead of an invalid read.
    return m_keys.value(i);
}

QPointF CreatorMotionPathOverlayModel::point(int i) const
{
    const TitleMotionKeyframe k = key(i);
    // Key positions are offsets from the origin: with width 400, origin 0.5 and key x 0.1 the
    // handle stands at 240.
    return {m_size.width() * (m_origin.x() + k.x), m_size.height() * (m_origin.y() + k.y)};
}

bool CreatorMotionPathOverlayModel::isActive(int i) const
{
    return std::abs(key(i).fraction - m_activeFraction) < activeTolerance || m_dragging == i;
}

double CreatorMotionPathOverlayModel::handleDiameter(int i) const
{
    return isActive(i) ? activeDiameter : diameter;
}

QRectF CreatorMotionPathOverlayModel::handleRect(int i) const
{
    const double side = handleDiameter(i) + 2 * padding;
    const QPointF centre = point(i);
    return {centre.x() - side / 2, centre.y() - side / 2, side, side};
}

std::optional<int> CreatorMotionPathOverlayModel::handleAt(QPointF p) const
{
    for (auto it = m_indices.crbegin(); it != m_indices.crend(); ++it) {
        if (handleRect(*it).contains(p))
            return *it;
    }
    return std::nullopt;
}

bool CreatorMotionPathOverlayModel::press(QPointF p)
{
    const std::optional<int> index = handleAt(p);
    if (!index)
        return false;
    m_pressed = Press{*index, p, false, {}};
    return true;
}

void CreatorMotionPathOverlayModel::move(QPointF p)
{
    if (!m_pressed)
        return;
    // Once a drag has begun the distance no longer matters, so moving back near the start doesn't
    // turn it into a click.
    if (!m_pressed->dragged && QLineF(m_pressed->start, p).length() < dragMinimum)
        return;
    m_pressed->dragged = true;
    m_pressed->translation = p - m_pressed->start;
    update(m_pressed->index, m_pressed->translation, false);
}

void CreatorMotionPathOverlayModel::cancel()
{
    if (!m_pressed)
        return;
    const Press press = *m_pressed;
    // The press is cleared before update() emits, so receivers of its signals find none pending. A
    // press that never became a drag ends without a selection.
    m_pressed.reset();
    if (press.dragged)
        update(press.index, press.translation, true);
}

void CreatorMotionPathOverlayModel::release(QPointF p)
{
    if (!m_pressed)
        return;
    const Press press = *m_pressed;
    m_pressed.reset();
    // A release beyond the minimum counts as a drag even when no move came before it.
    if (!press.dragged && QLineF(press.start, p).length() < dragMinimum) {
        emit select(press.index);
        return;
    }
    // A drag always reports a change before its end.
    if (!press.dragged)
        update(press.index, p - press.start, false);
    update(press.index, p - press.start, true);
}

void CreatorMotionPathOverlayModel::update(int i, QPointF translation, bool finished)
{
    // The keys may have been replaced under a drag; an index they no longer hold ends it.
    if (i < 0 || i >= m_keys.size()) {
        if (finished && (m_dragging || m_draft)) {
            m_dragging.reset();
            m_draft.reset();
            emit appearanceChanged();
        }
        return;
    }
    // The stored key is the base, not the draft: the translation covers the whole drag, so adding
    // it to the draft would count earlier movement twice.
    const TitleMotionKeyframe k = m_keys[i];
    const CreatorMotionPose p(k);
    m_dragging = i;
    // The floor of 1 avoids dividing by zero while the size is empty. With width 400, 80 points
    // move x from 0.1 to 0.3.
    const double x = std::clamp(k.x + translation.x() / std::max(m_size.width(), 1.0), -positionLimit, positionLimit);
    const double y = std::clamp(k.y + translation.y() / std::max(m_size.height(), 1.0), -positionLimit, positionLimit);
    const CreatorMotionPose pose(x, y, p.scale, p.rotation);
    // Keeping the fraction means a drag moves the key in space but not in time.
    m_draft = pose.key(k.fraction);
    emit appearanceChanged();
    emit changed(i, pose, finished);
    if (finished) {
        // Dropped only after changed() has gone out, so its receivers still see the draft; from
        // here the handle stands at the stored key again.
        m_dragging.reset();
        m_draft.reset();
        emit appearanceChanged();
    }
}
