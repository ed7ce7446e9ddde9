#pragma once

#include "timeline/VideoTimelineViewState.h"

#include "model/TimelineSnapSettings.h"
#include "model/VideoDestination.h"
#include "model/VideoTrackKind.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

// The strip above the timeline without widgets: what each control shows and whether it may be used,
// and the commands behind them. Reads and writes through the timeline's state and its bindings.
class TimelineToolbarState final : public QObject {
    Q_OBJECT
public:
    struct LinkButton {
        bool linked = false;
        QString symbol;
        QString help;
        QString label;
    };

    explicit TimelineToolbarState(VideoTimelineViewState& view, QObject* parent = nullptr);

    VideoTimelineViewState& view() const { return m_view; }

    // ---- what the controls show ----
    bool showsProjectStyle() const;
    bool showsCaptionTiming() const;
    // A title of the project is a caption.
    bool captionTimingEnabled() const;
    QString playheadTime() const;
    // "N selected" with two or more selected items, else nothing.
    std::optional<QString> selectionCount() const;
    QString toolSymbol() const;
    QString toolHelp() const;
    QString toolLabel() const;
    bool healEnabled() const;
    bool deleteEnabled() const;
    // The link button, present while the selection has a companion.
    std::optional<LinkButton> linkButton() const;
    bool magneticEnabled() const;
    QString snapLabel() const;
    QString snapSymbol() const;
    double pixelsPerSecond() const { return m_view.pixelsPerSecond(); }
    bool canResetTrackSizes() const { return !m_view.trackHeightRatios().isEmpty(); }

    // The tools the menu lists, in order.
    static QList<EditorTool> menuTools();
    // "Select · A".
    static QString menuText(EditorTool tool);
    // The snapping label's tempo: the valid tempo without its fraction.
    static int displayedTempo(const TimelineSnapSettings& settings);

    // ---- commands ----
    void deleteSelection();
    void newTitleTrack(const std::optional<QSet<VideoDestination>>& scope);
    void addTrack(VideoTrackKind kind);
    void setTool(EditorTool tool);
    void heal();
    void toggleLink();
    void setMagnetic(bool enabled);
    void setSnapMode(TimelineSnapMode mode);
    // The project's snap settings as a binding into the design.
    TimelineBinding<TimelineSnapSettings> snapBinding();
    void zoomOut();
    void zoomIn();
    void setZoom(double pixelsPerSecond);
    // Clears every individual track height and stores the empty table.
    void resetTrackSizes();

    // ---- popovers ----
    bool gridSettingsVisible() const { return m_view.gridSettingsVisible; }
    void setGridSettingsVisible(bool visible);
    bool trackSizeVisible() const { return m_view.trackSizeVisible; }
    void setTrackSizeVisible(bool visible);

signals:
    // Something the controls show may have changed.
    void changed();
    void gridSettingsVisibleChanged(bool visible);
    void trackSizeVisibleChanged(bool visible);

private:
    VideoTimelineViewState& m_view;
};
