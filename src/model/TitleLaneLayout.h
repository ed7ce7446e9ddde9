#pragma once

#include "model/VideoDestination.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

struct VideoDesign;

// Where the titles of a project sit in the timeline's title lanes, by position in the title list.
// A title's lane depends on its timing, the scope and track of the first title with its id, and
// the enabled destinations, never on the output shown, so one layout serves every output.
// Holds a reference to the project: build it, read it, drop it before changing the project.
class TitleLaneLayout {
public:
    struct Lane {
        QString id;
        QString label;
        QList<qsizetype> titles; // positions in the project's titles, in placement order
    };

    explicit TitleLaneLayout(const VideoDesign& design);

    // The lanes of titleTimelineLanes.
    const QList<Lane>& lanes() const { return m_lanes; }
    // One lane per explicit track and per scope label of untracked titles, as compactTitleLanes.
    QList<Lane> compactLanes() const;

    // Position of the first title with the id, or -1.
    qsizetype basePosition(const QUuid& id) const { return m_firstPositions.value(id, -1); }
    // Position in the title tracks of the first track holding the title at the position
    // (its base decides), or -1.
    qsizetype trackHolding(qsizetype titlePosition) const;
    // Position of the track behind a lane: the first track with the lane's id, else the track
    // holding the lane's first title; -1 for none.
    qsizetype trackForLane(const QString& laneID, const QList<qsizetype>& titles) const;
    // The scope label of the title at the position (its base decides).
    QString scopeLabel(qsizetype titlePosition) const;

private:
    void build();

    const VideoDesign& m_design;
    QHash<QUuid, qsizetype> m_firstPositions;
    QHash<QString, QList<qsizetype>> m_tracksByID;
    quint16 m_enabledMask = 0;
    mutable QHash<quint16, QString> m_labels; // scope label by scope mask
    QList<Lane> m_lanes;
};
