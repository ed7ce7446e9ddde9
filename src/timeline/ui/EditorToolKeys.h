#pragma once

#include "timeline/EditorTool.h"
#include "timeline/EditorTransportCommand.h"
#include "timeline/ui/EditorKeyMonitor.h"

#include <functional>

// The editor's keys for tools, transport, undo and redo, delete, split and speed. Attach it to a
// widget of the editor window; it acts while that window is active (see EditorKeyMonitor).
//   Backspace or Delete with no modifier key: onDelete, which tells whether it used the press;
//   Ctrl+Z undoes and Ctrl+Shift+Z redoes (Alt and Meta must not be held);
//   Ctrl+R retimes and Ctrl+B splits (Ctrl alone);
//   then the transport keys (EditorTransportCommand::key) and the tool keys (editorToolKey).
class EditorToolKeys final : public EditorKeyMonitor {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(bool redo)> onHistory;
        std::function<void()> onSplit;
        std::function<void()> onRetime;
        std::function<void(const EditorTransportCommand&)> onTransport;
        // True when the key press was used.
        std::function<bool()> onDelete;
        std::function<void(EditorTool)> select;
    };

    EditorToolKeys(QWidget* widget, Actions actions = {});

    // Replaces the actions; the next key press calls the new ones.
    void setActions(Actions actions) { m_actions = std::move(actions); }

    // Attaches the keys to `widget`; the widget owns the returned monitor.
    static QObject* install(QWidget* widget, Actions actions);

protected:
    bool wants(const QKeyEvent& event) const override;
    bool keyPressed(const QKeyEvent& event) override;

private:
    Actions m_actions;
};
