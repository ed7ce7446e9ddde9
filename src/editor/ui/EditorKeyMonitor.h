#pragma once

#include "timeline/EditorTool.h"
#include "timeline/EditorTransportCommand.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QKeyEvent;
class QWidget;

// What the editor's keys reach: undo or redo, split, retime, transport, delete (true when the key
// press was used) and the tool keys.
struct EditorKeyHandlers {
    std::function<void(bool redo)> onHistory;
    std::function<void()> onSplit;
    std::function<void()> onRetime;
    std::function<void(const EditorTransportCommand&)> onTransport;
    std::function<bool()> onDelete;
    std::function<void(EditorTool)> select;
};

// Installs the key handling of the editor whose root widget is `root`; the returned object is
// freed with the editor and removes the handling when it goes.
using EditorKeyMonitorInstaller = std::function<QObject*(QWidget* root, EditorKeyHandlers handlers)>;

// The editor's own key handling: an application event filter that acts only while the root's
// window is the active window, no modal dialog is open and no text input has the focus.
class EditorKeyFilter final : public QObject {
    Q_OBJECT
public:
    EditorKeyFilter(QWidget* root, EditorKeyHandlers handlers);
    ~EditorKeyFilter() override;

    // The installer of this filter.
    static QObject* install(QWidget* root, EditorKeyHandlers handlers);

    // What a key press asks for, from its key and modifiers; none for a key the editor ignores.
    struct Action {
        enum class Kind { history, split, retime, transport, remove, tool };
        Kind kind = Kind::history;
        bool redo = false;
        EditorTransportCommand transport;
        EditorTool tool = EditorTool::select;
        bool operator==(const Action&) const = default;
    };
    static std::optional<Action> action(int key, Qt::KeyboardModifiers modifiers);

    // Whether the filter may act now: the root's window is active, no modal dialog is open and the
    // focus is not in a text input.
    bool acting() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs the action; true when the key press is used.
    bool run(const Action& action);

    QPointer<QWidget> m_root;
    EditorKeyHandlers m_handlers;
};
