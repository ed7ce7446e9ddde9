#pragma once

#include "timeline/VideoTimelineViewState.h"

#include <QObject>
#include <QStringList>

#include <optional>

// Reordering rows by their grips: title lanes among the title lanes, media tracks among the tracks
// of their kind. One drag at a time, kept in the timeline's draggingTrackID, draggingTrackY,
// trackDropID and trackDropAfter; the project changes only when the drag ends elsewhere.
class TimelineTrackReorder final : public QObject {
    Q_OBJECT
public:
    // The rows the dragged one moves among, in display order, its own index and the index of the
    // place it would take.
    struct Drop {
        QStringList ids;
        int origin = 0;
        int target = 0;
        bool operator==(const Drop&) const = default;
    };

    explicit TimelineTrackReorder(VideoTimelineViewState& state, QObject* parent = nullptr);

    // None when the key names no row of its group.
    std::optional<Drop> drop(const QString& id, bool isTitle, double delta) const;

    // The drag of the row `id` has moved `dy` points down.
    void change(const QString& id, bool isTitle, double dy);
    // The drag ended there: moves the row when its place changes, then ends the drag.
    void end(const QString& id, bool isTitle, double dy);
    // The gesture stopped without an end: ends a drag of this row without moving it.
    void interrupt(const QString& id);

signals:
    // The drag state changed; rows redraw their decoration.
    void changed();

private:
    void finish();

    VideoTimelineViewState& m_state;
};
