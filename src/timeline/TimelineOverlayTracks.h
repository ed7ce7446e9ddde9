#pragma once

#include "timeline/TimelineEffectChain.h"
#include "timeline/VideoTimelineViewState.h"

#include "model/TitleTimelineLane.h"
#include "model/VideoDestination.h"

#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

// The commands of the title lane and graphics row headers: selection, visibility, the title and
// graphics menus, pasting titles onto a lane and the effect chains of both rows. Every command
// reads the project through the timeline's binding and writes whole new values back.
class TimelineOverlayTracks {
public:
    static inline const QString graphicsKey = QStringLiteral("graphics");

    explicit TimelineOverlayTracks(VideoTimelineViewState& state) : m_state(state) {}

    VideoTimelineViewState& state() const { return m_state; }

    // ---- both rows ----
    bool hidden(const QString& key) const;
    void toggleVisibility(const QString& key);
    bool selected(const QString& key) const;

    // ---- title lanes ----
    void selectLane(const TitleTimelineLane& lane);
    TimelineEffectChain::VisualBinding laneEffects(const TitleTimelineLane& lane);
    std::optional<QUuid> addTitle(const TitleTimelineLane& lane);
    bool canCopy(const TitleTimelineLane& lane) const { return !lane.titles.isEmpty(); }
    void copyTitles(const TitleTimelineLane& lane);
    // The clipboard holds titles; read again on every call.
    bool canPaste() const;
    void pasteTitles(const QString& trackID);
    // No scope: shared by every output.
    void duplicate(const TitleTimelineLane& lane, const std::optional<VideoDestination>& destination);
    bool canMove(const TitleTimelineLane& lane, int step) const;
    void move(const TitleTimelineLane& lane, int step);
    void deleteLane(const TitleTimelineLane& lane);
    // Gives the caption style a dropped text names to every title of the lane; false when refused.
    bool dropStyle(const TitleTimelineLane& lane, const QStringList& texts);

    // ---- graphics row ----
    TimelineEffectChain::VisualBinding graphicsEffects();
    void deleteGraphics();

private:
    void clearSelection();

    VideoTimelineViewState& m_state;
};
