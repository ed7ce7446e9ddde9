#pragma once

#include "timeline/ui/EditorKeyMonitor.h"

#include <functional>

// The caption timing window's keys, acting while that window is active, no modal dialog is open and
// no text input has the focus (see EditorKeyMonitor), in this order:
//   Ctrl with "-" zooms out, Ctrl with "+" or "=" (Shift allowed) zooms in;
//   Ctrl+Z undoes and Ctrl+Shift+Z redoes;
//   any other key with Ctrl, Alt or Meta is passed on;
//   Space plays or pauses; Left and Right step one frame, ten with Shift.
class CaptionTimingKeys final : public EditorKeyMonitor {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> play;
        std::function<void(int frames)> step;
        std::function<void(bool redo)> history;
        std::function<void(int direction)> zoom;
    };

    CaptionTimingKeys(QWidget* widget, Actions actions);

protected:
    bool wants(const QKeyEvent& event) const override;
    bool keyPressed(const QKeyEvent& event) override;

private:
    Actions m_actions;
};
