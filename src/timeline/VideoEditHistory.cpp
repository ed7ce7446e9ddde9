/*
 * Keeps the project as it was before each undo step and decides whether a change joins the step
 * before it. record asks editGroup what changed; the same group soon enough after the last change
 * adds no snapshot, so undo still returns to the start of the run. Both record methods clear the
 * redo list for a change of content, while recordDiscrete, undo and redo also end the run. The
 * preview values are left out of comparisons and carried over from the current project.
 */
#include "timeline/VideoEditHistory.h"

#include "timeline/VideoTimelineEditing.h"

#include "base/StoredJson.h"

#include <algorithm>

namespace {

// This form of std::equal also fails on different lengths, which is what lets the loops in
// sameStructure index both lists with one counter.
template <typename T>
bool sameIDs(const QList<T>& a, const QList<T>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const T& x, const T& y) { return x.id == y.id; });
}

bool sameSlots(const VideoVisualEffects& a, const VideoVisualEffects& b)
{
    return sameIDs(a.effectSlots, b.effectSlots);
}

bool sameSlots(const VideoAudioEffects& a, const VideoAudioEffects& b)
{
    return sameIDs(a.plugins, b.plugins);
}

// Same elements in the same places, each with the same effect and plug-in slots in the same order.
bool sameStructure(const VideoDesign& before, const VideoDesign& after)
{
    if (!sameIDs(before.clips, after.clips) || !sameIDs(before.audio, after.audio)
        || !sameIDs(before.titles, after.titles) || !sameIDs(before.graphics, after.graphics)
        || !sameIDs(before.tracks, after.tracks))
        return false;
    for (qsizetype i = 0; i < before.clips.size(); ++i) {
        const VideoClip& a = before.clips[i];
        const VideoClip& b = after.clips[i];
        if (!sameSlots(a.videoEffects, b.videoEffects) || !sameSlots(a.audioEffects, b.audioEffects))
            return false;
    }
    for (qsizetype i = 0; i < before.audio.size(); ++i) {
        if (!sameSlots(before.audio[i].audioEffects, after.audio[i].audioEffects))
            return false;
    }
    for (qsizetype i = 0; i < before.tracks.size(); ++i) {
        const VideoTimelineTrack& a = before.tracks[i];
        const VideoTimelineTrack& b = after.tracks[i];
        if (!sameSlots(a.videoEffects, b.videoEffects) || !sameSlots(a.audioEffects, b.audioEffects))
            return false;
    }
    return true;
}

// Appends a key per changed element. Shared lists are equal without a look at their elements.
template <typename T>
void collectChanged(const QList<T>& before, const QList<T>& after, const QString& prefix, QList<QString>& keys)
{
    // Both lists must have the same length and order, which editGroup ensures by calling
    // sameStructure first.
    if (before == after)
        return;
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (!(before[i] == after[i]))
            keys.append(prefix + StoredJson::uuidText(before[i].id));
    }
}

// Needs lists of equal length as well. The pointer leads into `after` and holds only while that
// list is unchanged.
template <typename T>
const T* firstChanged(const QList<T>& before, const QList<T>& after)
{
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (!(before[i] == after[i]))
            return &after[i];
    }
    return nullptr;
}

void keepPreview(VideoDesign& design, const VideoDesign& from)
{
    design.previewShortEdge = from.previewShortEdge;
    design.hiddenPreviewProfiles = from.hiddenPreviewProfiles;
}

} // namespace

VideoEditHistory::VideoEditHistory(int capacity) : m_capacity(std::max(capacity, 1)) {}

double VideoEditHistory::now(const Clock& clock)
{
    return StoredJson::secondsSinceReferenceDate(clock.now());
}

bool VideoEditHistory::sameContent(const VideoDesign& a, const VideoDesign& b)
{
    // The copy takes the preview values of `b`, so they cannot make the two differ.
    VideoDesign copy = a;
    keepPreview(copy, b);
    return copy == b;
}

std::optional<QString> VideoEditHistory::editGroup(const VideoDesign& before, const VideoDesign& after)
{
    if (!sameStructure(before, after))
        return std::nullopt;

    QList<QString> keys;
    collectChanged(before.clips, after.clips, QStringLiteral("video:"), keys);
    collectChanged(before.audio, after.audio, QStringLiteral("audio:"), keys);
    collectChanged(before.titles, after.titles, QStringLiteral("text:"), keys);
    collectChanged(before.graphics, after.graphics, QStringLiteral("graphic:"), keys);
    collectChanged(before.tracks, after.tracks, QStringLiteral("track:"), keys);
    // A linked pair accounts for two keys, so three or more can never be one group.
    if (keys.size() > 2)
        return std::nullopt;
    // Puts the new element lists into the old project. Whatever still differs from `after` lies
    // outside those lists and counts as one more key.
    VideoDesign elementsReplaced = before;
    elementsReplaced.tracks = after.tracks;
    elementsReplaced.clips = after.clips;
    elementsReplaced.titles = after.titles;
    elementsReplaced.graphics = after.graphics;
    elementsReplaced.audio = after.audio;
    if (!sameContent(elementsReplaced, after))
        keys.append(QStringLiteral("project"));

    // Two keys form a group only for a clip and its sound. Two clips, or a clip and a project
    // value, leave one of the pointers null and give no group.
    if (keys.size() == 2) {
        const VideoClip* clip = firstChanged(before.clips, after.clips);
        const VideoAudioClip* sound = firstChanged(before.audio, after.audio);
        if (!clip || !sound)
            return std::nullopt;
        const QString clipText = StoredJson::uuidText(clip->id);
        if (!keys.contains(QStringLiteral("video:") + clipText)
            || !keys.contains(QStringLiteral("audio:") + StoredJson::uuidText(sound->id)))
            return std::nullopt;
        const auto item = VideoTimelineSelection::video(clip->id);
        const auto partner = VideoTimelineSelection::audio(sound->id);
        // The link must hold before and after the change, so a change that makes or breaks it is
        // not taken for an edit of the pair.
        if (VideoTimelineEditing::isLinked(item, before) && VideoTimelineEditing::isLinked(item, after)
            && VideoTimelineEditing::companion(item, before) == partner
            && VideoTimelineEditing::companion(item, after) == partner)
            return QStringLiteral("linked:") + clipText;
        return std::nullopt;
    }
    if (keys.size() == 1)
        return keys.first();
    return std::nullopt;
}

void VideoEditHistory::record(const VideoDesign& before, const VideoDesign& after, double time)
{
    if (sameContent(before, after))
        return;
    const std::optional<QString> group = editGroup(before, after);
    // Changes of one element at 10.0, 10.5 and 11.0 s make one step, as each is measured from the
    // one before and not from the first. One at 11.7 s starts a new step, and so does a time that
    // runs backwards. A change without a group never merges, even after another without one.
    const bool merges = group && m_lastGroup == group && m_lastEditTime && time >= *m_lastEditTime
                        && time - *m_lastEditTime < mergeInterval && !m_undoSnapshots.isEmpty();
    if (!merges)
        pushUndo(before);
    // Cleared on a merge too: the redo projects continue from a state that this change has left.
    m_redoSnapshots.clear();
    m_lastGroup = group;
    m_lastEditTime = time;
}

void VideoEditHistory::recordDiscrete(const VideoDesign& before, const VideoDesign& after)
{
    if (sameContent(before, after))
        return;
    pushUndo(before);
    m_redoSnapshots.clear();
    // With no last group, the next record cannot merge into this step.
    endRun();
}

std::optional<VideoDesign> VideoEditHistory::undo(const VideoDesign& current)
{
    if (m_undoSnapshots.isEmpty())
        return std::nullopt;
    VideoDesign previous = m_undoSnapshots.takeLast();
    m_redoSnapshots.append(current);
    // Without this, an edit soon after an undo could merge into an older run, and the project just
    // restored would get no snapshot.
    endRun();
    keepPreview(previous, current);
    return previous;
}

std::optional<VideoDesign> VideoEditHistory::redo(const VideoDesign& current)
{
    if (m_redoSnapshots.isEmpty())
        return std::nullopt;
    VideoDesign next = m_redoSnapshots.takeLast();
    // Goes through pushUndo and not record, which would clear the remaining redo projects.
    pushUndo(current);
    endRun();
    keepPreview(next, current);
    return next;
}

void VideoEditHistory::pushUndo(const VideoDesign& before)
{
    m_undoSnapshots.append(before);
    // Drops from the front, the oldest end: with capacity 60, the 61st snapshot pushes out the
    // first.
    if (m_undoSnapshots.size() > m_capacity)
        m_undoSnapshots.remove(0, m_undoSnapshots.size() - m_capacity);
}

void VideoEditHistory::endRun()
{
    m_lastGroup.reset();
    m_lastEditTime.reset();
}
