#pragma once

#include "timeline/TimelineOverlayTracks.h"
#include "timeline/TimelineTrackReorder.h"

#include <QHash>
#include <QObject>
#include <QToolButton>
#include <QWidget>

#include <functional>

class QMenu;
class TimelineTrackGrip;
class TimelineVisualSlots;

// Where the captions give a title header its compact track style menu; empty until they do.
namespace TimelineCaptionTrackStyleMenu {
// What the factory makes once per header: the control, and how it follows the header's lane as the
// project changes (may be empty).
struct Control {
    QWidget* widget = nullptr;
    std::function<void(const TitleTimelineLane& lane)> setLane;
};
using Factory = std::function<Control(VideoTimelineViewState& state, const TitleTimelineLane& lane)>;
Factory& factory();
} // namespace TimelineCaptionTrackStyleMenu

// The eye button of an overlay row.
class TimelineOverlayVisibility final : public QToolButton {
    Q_OBJECT
public:
    TimelineOverlayVisibility(TimelineOverlayTracks& tracks, const QString& key, QWidget* parent = nullptr);
    void sync(const QString& name);
    QString symbol() const { return m_symbol; }

private:
    TimelineOverlayTracks& m_tracks;
    QString m_key;
    QString m_symbol;
};

// The header of one title lane: grip, select button, eye, track style menu, actions menu and the
// lane's effect strip. It accepts dropped caption styles.
class TimelineTitleTrackHeader final : public QWidget {
    Q_OBJECT
public:
    TimelineTitleTrackHeader(TimelineOverlayTracks& tracks, TimelineTrackReorder& reorder, TitleTimelineLane lane,
                             QWidget* parent = nullptr);

    const TitleTimelineLane& lane() const { return m_lane; }
    // Follows the lane as the project shows it now.
    void setLane(const TitleTimelineLane& lane);
    // The actions menu, built from the current project and clipboard.
    void fillMenu(QMenu& menu);

    TimelineTrackGrip* grip() const { return m_grip; }
    QToolButton* selectButton() const { return m_select; }
    TimelineOverlayVisibility* eyeButton() const { return m_eye; }
    QToolButton* menuButton() const { return m_menu; }
    // The captions' track style control, when they give one.
    QWidget* styleMenu() const { return m_style.widget; }
    TimelineVisualSlots* effects() const { return m_effects; }
    QColor background() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    TimelineOverlayTracks& m_tracks;
    TitleTimelineLane m_lane;
    TimelineTrackGrip* m_grip = nullptr;
    QToolButton* m_select = nullptr;
    TimelineOverlayVisibility* m_eye = nullptr;
    QToolButton* m_menu = nullptr;
    TimelineCaptionTrackStyleMenu::Control m_style;
    TimelineVisualSlots* m_effects = nullptr;
    QColor m_background; // the background last asked to be painted
};

// The header of the graphics row.
class TimelineGraphicsTrackHeader final : public QWidget {
    Q_OBJECT
public:
    explicit TimelineGraphicsTrackHeader(TimelineOverlayTracks& tracks, QWidget* parent = nullptr);

    void sync();
    void fillMenu(QMenu& menu);

    QToolButton* selectButton() const { return m_select; }
    TimelineOverlayVisibility* eyeButton() const { return m_eye; }
    QToolButton* menuButton() const { return m_menu; }
    TimelineVisualSlots* effects() const { return m_effects; }
    QColor background() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TimelineOverlayTracks& m_tracks;
    QToolButton* m_select = nullptr;
    TimelineOverlayVisibility* m_eye = nullptr;
    QToolButton* m_menu = nullptr;
    TimelineVisualSlots* m_effects = nullptr;
    QColor m_background; // the background last asked to be painted
};

// The headers of the overlay rows in the header column, kept by row key and updated in place, so a
// header survives the writes its own controls make; the reorder drag shared by every grip.
class TimelineOverlayHeaders final : public QObject {
    Q_OBJECT
public:
    TimelineOverlayHeaders(VideoTimelineViewState& state, QWidget* column);

    TimelineOverlayTracks& tracks() { return m_tracks; }
    TimelineTrackReorder& reorder() { return m_reorder; }
    TimelineTitleTrackHeader* titleHeader(const QString& laneID) const;
    TimelineGraphicsTrackHeader* graphicsHeader() const;
    // The header of a title lane id or of the graphics key.
    QWidget* header(const QString& key) const { return m_headers.value(key); }

    // Places a header on every overlay row, above the row's resize strip.
    void place(int width, int bottomInset);

private:
    VideoTimelineViewState& m_state;
    QWidget* m_column;
    TimelineOverlayTracks m_tracks;
    TimelineTrackReorder m_reorder;
    QHash<QString, QWidget*> m_headers;
};
