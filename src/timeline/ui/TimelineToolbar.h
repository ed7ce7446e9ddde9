#pragma once

#include "timeline/ui/TimelinePopover.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QSlider;
class QToolButton;
class TimelineToolbarState;

// The strip above the timeline, left to right: the keyboard focus badge, timeline style, caption
// timing, the playhead time, the add menu, the selection count, the tool menu, heal, delete and
// link; then, after a flexible space, the magnetic switch, the snapping menu, the appearance button
// and the zoom controls. It owns the appearance popover and the tempo and snapping popover, which
// it shows over `view`.
class TimelineToolbar final : public QWidget {
    Q_OBJECT
public:
    TimelineToolbar(TimelineToolbarState& state, QWidget* view, QWidget* parent = nullptr);
    ~TimelineToolbar() override;

    TimelineToolbarState& state() const { return m_state; }

    QWidget* focusBadge() const { return m_badge; }
    QToolButton* projectStyleButton() const { return m_projectStyle; }
    QToolButton* captionTimingButton() const { return m_captionTiming; }
    QLabel* playheadLabel() const { return m_playhead; }
    QToolButton* addButton() const { return m_add; }
    QLabel* selectionCountLabel() const { return m_count; }
    QToolButton* toolButton() const { return m_tool; }
    QToolButton* healButton() const { return m_heal; }
    QToolButton* deleteButton() const { return m_delete; }
    QToolButton* linkButton() const { return m_link; }
    QToolButton* magneticButton() const { return m_magnetic; }
    QToolButton* snapButton() const { return m_snap; }
    QToolButton* appearanceButton() const { return m_appearance; }
    QToolButton* zoomOutButton() const { return m_zoomOut; }
    QSlider* zoomSlider() const { return m_zoom; }
    QToolButton* zoomInButton() const { return m_zoomIn; }
    // The open popovers, if any.
    TimelinePopover* appearancePopover() const { return m_appearancePopover; }
    TimelinePopover* snapPopover() const { return m_snapPopover; }
    // The symbol a button shows.
    static QString symbolOf(const QToolButton* button);

    // Shows the current project, selection, tool and zoom.
    void sync();
    // Narrower than the whole strip: the labelled buttons show only their symbols.
    bool compact() const { return m_compact; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateCompact();
    QToolButton* iconButton(const QString& symbol);
    void setSymbol(QToolButton* button, const QString& symbol);
    void rebuildTitleMenu();
    void syncAppearancePopover(bool visible);
    void syncSnapPopover(bool visible);

    TimelineToolbarState& m_state;
    QWidget* m_view;
    QWidget* m_badge;
    QLabel* m_keyboard;
    QToolButton* m_projectStyle;
    QToolButton* m_captionTiming;
    QLabel* m_playhead;
    QToolButton* m_add;
    class QMenu* m_titleMenu;
    QLabel* m_count;
    QToolButton* m_tool;
    QToolButton* m_heal;
    QToolButton* m_delete;
    QToolButton* m_link;
    QToolButton* m_magnetic;
    QToolButton* m_snap;
    QList<class QAction*> m_modeActions;
    QToolButton* m_appearance;
    QToolButton* m_zoomOut;
    QSlider* m_zoom;
    QToolButton* m_zoomIn;
    QList<QToolButton*> m_labelled;
    bool m_compact = false;
    QPointer<TimelinePopover> m_appearancePopover;
    QPointer<TimelinePopover> m_snapPopover;
};
