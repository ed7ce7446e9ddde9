#pragma once

#include "base/EditorBinding.h"
#include "effects/Creator3DOrientationDrag.h"
#include "effects/Creator3DOrientationRateGate.h"
#include "model/Creator3DOrientation.h"
#include "model/Creator3DTextConfiguration.h"

#include <QBrush>
#include <QFont>
#include <QPen>
#include <QPointer>
#include <QPolygonF>
#include <QStaticText>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QMenu;

// The round control over a 3D title in the preview: a dark sphere with three great circles and the
// title's axes at its orientation, inside a blue ring with a roll handle. Dragging the sphere turns
// and tilts the title, dragging the ring rolls it; the arrow keys turn and tilt and the bracket keys
// roll, by 5 degrees or by 1 with Shift; Escape cancels a drag; the context menu offers preset views
// and a reset. Presses outside the inscribed circle reach the widgets beneath. Tab and a press give
// it the focus, shown as a ring just inside its edge.
//
// Every change is written through the configuration binding: during a drag at most once per 1/30 s
// of event time and always at its end, once per key press or menu choice, never when the result
// equals the current configuration. `editingChanged` hears true before and false after each
// change. GUI thread.
class Creator3DOrientationControl final : public QWidget {
    Q_OBJECT
public:
    explicit Creator3DOrientationControl(EditorBinding<Creator3DTextConfiguration> configuration,
                                         std::function<void(bool)> editingChanged = {}, QWidget* parent = nullptr);
    // Taking the control down during a drag commits the position under the pointer.
    ~Creator3DOrientationControl() override;

    static QString accessibleNameText();
    static QString helpText();
    static QString toolTipText();
    // "Turn -18 degrees, tilt 8 degrees, roll 0 degrees", each angle rounded half away from zero.
    static QString accessibleValueText(const Creator3DTextConfiguration& configuration);
    static QString menuTitle();
    static QString resetTitle();

    // The configuration shown and edited.
    const Creator3DTextConfiguration& configuration() const { return m_configuration; }
    // Shows the host's configuration; writes nothing.
    void setConfiguration(const Creator3DTextConfiguration& configuration);
    const std::optional<Creator3DOrientationDrag>& drag() const { return m_drag; }
    const std::optional<Creator3DOrientation>& draft() const { return m_draft; }
    // The draft during a drag, else the configuration's orientation.
    Creator3DOrientation shownOrientation() const;
    // The context menu last opened, while it is open.
    QMenu* contextMenu() const;

    QSize sizeHint() const override { return {104, 104}; }

public slots:
    // Reads the configuration binding again, after the host's value changed.
    void reload();
    // Turns the title to the preset with this raw value; nothing for a value outside 0 ... 3.
    void usePreset(int rawValue);
    void resetOrientation();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The pens, brushes and letters of the current appearance.
    struct Style {
        QBrush sphere;
        QPen sphereOutline;
        QPen sphereOutlineActive;
        QPen circle;
        std::array<QPen, 3> axisLines;
        std::array<QBrush, 3> axisDots;
        std::array<QPen, 3> axisLetterPens;
        std::array<QStaticText, 3> axisLetters;
        QFont letterFont;
        QPen ring;
        QPen ringActive;
        QBrush handle;
        QPen handleOutline;
        QBrush centre;
    };
    // The geometry drawn for one size and orientation.
    struct Shape {
        QSize size;
        Creator3DOrientation orientation;
        bool valid = false;
        QPointF centre;
        double sphereRadius = 0;
        double ringRadius = 0;
        std::array<QPolygonF, 3> circles;
        std::array<QPointF, 3> axisEnds;
        QPointF handle;
    };

    // Whether the key press is one of the control's; `handle` acts on it.
    bool handleKey(QKeyEvent* event, bool handle);
    void assign(const Creator3DTextConfiguration& configuration);
    void apply(const Creator3DOrientation& orientation);
    void finishInteraction(bool cancel);
    void step(double yaw, double pitch, double roll);
    void setEditing(bool editing);
    void updateAccessibility();
    void updateStyle();
    void updateShape();
    void listenForKeys(bool listen);

    EditorBinding<Creator3DTextConfiguration> m_binding;
    std::function<void(bool)> m_editingChanged;
    Creator3DTextConfiguration m_configuration;
    std::optional<Creator3DOrientationDrag> m_drag;
    std::optional<Creator3DOrientation> m_draft;
    Creator3DOrientationRateGate m_gate;
    bool m_closedHand = false;
    bool m_listening = false;
    bool m_tearingDown = false;
    QPointer<QMenu> m_menu;
    Style m_style;
    Shape m_shape;
};
