#pragma once

#include "model/VideoDesign.h"

#include "base/Clock.h"

#include <QList>
#include <QString>

#include <optional>

// Undo and redo of a video project as whole-project snapshots. A run of changes to one element,
// each less than 0.65 s after the one before, is one undo step; every other change is a step of its
// own. Changes of only the preview size or the hidden preview outputs are never recorded, and undo
// and redo keep the current values of those two. Snapshots share their data with the projects they
// were taken from, so keeping one costs little.
class VideoEditHistory {
public:
    static constexpr int defaultCapacity = 60;
    // Changes closer than this to the previous change of the same element merge.
    static constexpr double mergeInterval = 0.65;

    // A capacity below 1 counts as 1.
    explicit VideoEditHistory(int capacity = defaultCapacity);

    // Seconds since 2001-01-01 00:00 UTC by the clock: the times record() expects.
    static double now(const Clock& clock = Clock::system());

    // Oldest first; the last one is the project before the most recent undo step.
    const QList<VideoDesign>& undoSnapshots() const { return m_undoSnapshots; }
    // The last one is the project the next redo restores.
    const QList<VideoDesign>& redoSnapshots() const { return m_redoSnapshots; }
    int capacity() const { return m_capacity; }

    bool canUndo() const { return !m_undoSnapshots.isEmpty(); }
    bool canRedo() const { return !m_redoSnapshots.isEmpty(); }

    // Records one change, merged into the previous step when both changed the same single element
    // (or linked pair, or only project-level values) and the time is less than 0.65 s after the
    // previous change. Times are seconds on any one clock.
    void record(const VideoDesign& before, const VideoDesign& after, double time = now());
    // Records one change as a step of its own that nothing merges into.
    void recordDiscrete(const VideoDesign& before, const VideoDesign& after);

    // The project to show after undoing, or none when there is nothing to undo.
    std::optional<VideoDesign> undo(const VideoDesign& current);
    // The project to show after redoing, or none when there is nothing to redo.
    std::optional<VideoDesign> redo(const VideoDesign& current);

    // The two projects differ at most in the preview size and the hidden preview outputs.
    static bool sameContent(const VideoDesign& a, const VideoDesign& b);
    // The key of the one element the change touched: "video:", "audio:", "text:", "graphic:" or
    // "track:" and its id, "linked:" and the clip's id for a linked pair, or "project" for
    // project-level values only. None for structural changes and changes of several elements.
    static std::optional<QString> editGroup(const VideoDesign& before, const VideoDesign& after);

private:
    void pushUndo(const VideoDesign& before);
    void endRun();

    QList<VideoDesign> m_undoSnapshots;
    QList<VideoDesign> m_redoSnapshots;
    int m_capacity;
    std::optional<QString> m_lastGroup;
    std::optional<double> m_lastEditTime;
};
