#pragma once

#include "timeline/ui/EditorKeyMonitor.h"

#include <functional>

// The timeline's keys for copy, paste, duplicate, paste attributes, track visibility and zoom. The
// widget it is attached to is the area that counts as the timeline: a left or right press inside it
// focuses the timeline, a press elsewhere in its window unfocuses it (the press passes on either way).
//   While focused: Ctrl+minus zooms out and Ctrl+= or Ctrl+Shift++ zoom in (TimelineZoomKey); V with
//   no modifier key toggles visibility once per press, its repeats swallowed.
//   Always: Ctrl+C copies, Ctrl+V pastes, Ctrl+D duplicates, Ctrl+Shift+V pastes attributes.
class EditorAttributeKeys final : public EditorKeyMonitor {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> copy;
        std::function<void()> paste;
        std::function<void()> duplicate;
        std::function<void()> attributes;
        std::function<void()> visibility;
        std::function<void(int step)> zoom;
    };

    EditorAttributeKeys(QWidget* widget, Actions actions = {});

    // Replaces the actions; the next key press calls the new ones.
    void setActions(Actions actions) { m_actions = std::move(actions); }

    bool timelineFocused() const { return m_timelineFocused; }
    void setTimelineFocused(bool focused) { m_timelineFocused = focused; }

protected:
    bool wants(const QKeyEvent& event) const override;
    bool keyPressed(const QKeyEvent& event) override;
    void mousePressed(const QMouseEvent& event) override;

private:
    enum class Action { copy, paste, duplicate, attributes, visibility, zoomIn, zoomOut };
    std::optional<Action> action(const QKeyEvent& event) const;

    Actions m_actions;
    bool m_timelineFocused = false;
};
