/*
 * Shows a title's orientation as a sphere with axes inside a roll ring and lets mouse, keys and
 * menu change it. Edits become a Creator3DOrientation and reach the stored configuration and the
 * binding through apply, between an editing start and an editing end. During a drag a draft is
 * shown ahead of the stored configuration. The callbacks may destroy the control, so methods that
 * go on afterwards check a QPointer first. Colours and geometry are computed ahead of painting by
 * updateStyle and updateShape.
 */
#include "Creator3DOrientationControl.h"

#include "base/Numeric.h"
#include "ui/AccessibleValue.h"
#include "ui/AppStyle.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr int circlePoints = 73; // every 5 degrees, closing on the first

// The angle changes of a key press, or the cancel of Escape.
struct KeyChange {
    double yaw = 0;
    double pitch = 0;
    double roll = 0;
    bool cancel = false;
};

std::optional<KeyChange> keyChange(const QKeyEvent& event)
{
    // Shift makes fine steps; the keypad and the layout's level switch (brackets under AltGr) are
    // part of the key.
    const Qt::KeyboardModifiers other
        = event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier | Qt::GroupSwitchModifier);
    // A key held with Control, Alt or Meta is not claimed, so shortcuts built on it still reach
    // the window.
    if (other)
        return std::nullopt;
    const bool shift = event.modifiers() & Qt::ShiftModifier;
    const double step = shift ? 1 : 5;
    switch (event.key()) {
    case Qt::Key_Left: return KeyChange{-step, 0, 0};
    case Qt::Key_Right: return KeyChange{step, 0, 0};
    case Qt::Key_Down: return KeyChange{0, -step, 0};
    case Qt::Key_Up: return KeyChange{0, step, 0};
    case Qt::Key_BracketLeft: return KeyChange{0, 0, -step};
    case Qt::Key_BracketRight: return KeyChange{0, 0, step};
    // Shift turns the bracket keys into braces on many layouts.
    case Qt::Key_BraceLeft: return shift ? std::optional(KeyChange{0, 0, -step}) : std::nullopt;
    case Qt::Key_BraceRight: return shift ? std::optional(KeyChange{0, 0, step}) : std::nullopt;
    case Qt::Key_Escape: return shift ? std::nullopt : std::optional(KeyChange{0, 0, 0, true});
    default: return std::nullopt;
    }
}

// Converting NaN or infinity to an integer is undefined, so those read as 0. Halves go outwards:
// 12.5 gives 13 and -12.5 gives -13.
long long wholeDegrees(double degrees)
{
    return std::isfinite(degrees) ? (long long)Numeric::roundHalfAwayFromZero(degrees) : 0;
}

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

QPen pen(const QColor& color, double width)
{
    QPen result(color, width);
    result.setCapStyle(Qt::RoundCap);
    result.setJoinStyle(Qt::RoundJoin);
    return result;
}

} // namespace

Creator3DOrientationControl::Creator3DOrientationControl(EditorBinding<Creator3DTextConfiguration> configuration,
                                                         std::function<void(bool)> editingChanged, QWidget* parent)
    : QWidget(parent), m_binding(std::move(configuration)), m_editingChanged(std::move(editingChanged))
{
    // Without a binding the control starts from the default configuration and keeps its edits to
    // itself.
    if (m_binding)
        m_configuration = m_binding.value();
    // The polygons get their size once, and updateShape then overwrites the points by index.
    for (QPolygonF& circle : m_shape.circles)
        circle.resize(circlePoints);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::OpenHandCursor);
    // Attached first: setting the name already asks for the control's accessible interface.
    AccessibleValue value;
    // The text is built when it is asked for, so it follows later changes. It reports the stored
    // angles, which can trail the draft during a drag.
    value.text = [this] { return accessibleValueText(m_configuration); };
    value.hint = helpText();
    value.role = QAccessible::Grouping;
    AccessibleValue::attach(this, std::move(value));
    setToolTip(toolTipText());
    setAccessibleName(accessibleNameText());
    updateStyle();
    updateShape();
    updateAccessibility();
}

Creator3DOrientationControl::~Creator3DOrientationControl()
{
    // Set first, so that finishing an open drag below still stores the angles and reports the end
    // of editing but skips cursor, shape and repaint work on a widget that is going away.
    m_tearingDown = true;
    listenForKeys(false);
    finishInteraction(false);
    delete m_menu.data();
}

QString Creator3DOrientationControl::accessibleNameText()
{
    return QStringLiteral("3D title orientation");
}

QString Creator3DOrientationControl::helpText()
{
    return QStringLiteral("Arrow keys turn and tilt. Bracket keys roll. Hold Shift for one-degree adjustments. "
                          "Escape cancels a drag.");
}

QString Creator3DOrientationControl::toolTipText()
{
    return QStringLiteral("Drag the center to turn and tilt the whole title. Drag the blue outer ring to roll. "
                          "Right-click for views and reset.");
}

QString Creator3DOrientationControl::accessibleValueText(const Creator3DTextConfiguration& configuration)
{
    return QStringLiteral("Turn %1 degrees, tilt %2 degrees, roll %3 degrees")
        .arg(wholeDegrees(configuration.yaw))
        .arg(wholeDegrees(configuration.pitch))
        .arg(wholeDegrees(configuration.roll));
}

QString Creator3DOrientationControl::menuTitle()
{
    return QStringLiteral("3D orientation");
}

QString Creator3DOrientationControl::resetTitle()
{
    return QStringLiteral("Reset orientation");
}

void Creator3DOrientationControl::setConfiguration(const Creator3DTextConfiguration& configuration)
{
    // Takes a value from outside without writing it to the binding, so a reload cannot start a
    // loop of writes. While a drag is open the new value is stored, but the draft stays on screen.
    if (configuration == m_configuration)
        return;
    assign(configuration);
}

Creator3DOrientation Creator3DOrientationControl::shownOrientation() const
{
    return m_draft ? *m_draft : Creator3DOrientation(m_configuration);
}

QMenu* Creator3DOrientationControl::contextMenu() const
{
    return m_menu;
}

void Creator3DOrientationControl::reload()
{
    if (m_binding)
        setConfiguration(m_binding.value());
}

void Creator3DOrientationControl::usePreset(int rawValue)
{
    const std::optional<Creator3DOrientation::Preset> preset = Creator3DOrientation::preset(rawValue);
    // An unknown number returns before editing is announced, so no start is reported without an
    // end.
    if (!preset)
        return;
    QPointer<Creator3DOrientationControl> alive(this);
    setEditing(true);
    // The callback may have deleted the control; going on without this check would touch freed
    // memory. The same check follows apply, which calls the binding.
    if (!alive)
        return;
    apply(Creator3DOrientation::orientation(*preset));
    if (alive)
        setEditing(false);
}

void Creator3DOrientationControl::resetOrientation()
{
    QPointer<Creator3DOrientationControl> alive(this);
    setEditing(true);
    if (!alive)
        return;
    apply({0, 0, 0});
    if (alive)
        setEditing(false);
}

void Creator3DOrientationControl::assign(const Creator3DTextConfiguration& configuration)
{
    m_configuration = configuration;
    if (m_tearingDown)
        return;
    // The shape is recomputed before the repaint is requested, because paintEvent draws from the
    // stored geometry without checking it.
    updateShape();
    updateAccessibility();
    update();
}

void Creator3DOrientationControl::apply(const Creator3DOrientation& orientation)
{
    const Creator3DTextConfiguration next = orientation.applying(m_configuration);
    // An orientation that changes nothing writes nothing, so the binding sees no empty edit.
    if (next == m_configuration)
        return;
    // The value is stored before the binding is told. If the binding's owner answers by passing
    // the same configuration to setConfiguration, that call finds it equal and stops. Nothing of
    // the control is used after setValue, which may destroy it.
    assign(next);
    if (m_binding)
        m_binding.setValue(next);
}

// Ends an open drag, or does nothing when there is none. Moves may already have written
// intermediate angles, so a cancel has to write the starting orientation back instead of just
// dropping the draft.
void Creator3DOrientationControl::finishInteraction(bool cancel)
{
    if (!m_drag)
        return;
    QPointer<Creator3DOrientationControl> alive(this);
    if (cancel)
        apply(m_drag->origin);
    else if (m_draft)
        apply(*m_draft);
    if (!alive)
        return;
    // Cleared only after apply, which is given a reference into one of these two.
    m_drag.reset();
    m_draft.reset();
    if (m_closedHand) {
        m_closedHand = false;
        if (!m_tearingDown)
            setCursor(Qt::OpenHandCursor);
    }
    // Reported once the drag state is gone, so the callback meets a control that is no longer
    // dragging.
    setEditing(false);
    if (!alive || m_tearingDown)
        return;
    // With the draft gone, the picture falls back to the stored configuration, which may differ
    // from the last draft.
    updateShape();
    update();
}

void Creator3DOrientationControl::step(double yaw, double pitch, double roll)
{
    QPointer<Creator3DOrientationControl> alive(this);
    setEditing(true);
    if (!alive)
        return;
    // Steps add to the stored angles: a turn of 10 and a press of the right arrow ask for 15, or
    // 11 with Shift.
    apply({m_configuration.yaw + yaw, m_configuration.pitch + pitch, m_configuration.roll + roll});
    if (alive)
        setEditing(false);
}

void Creator3DOrientationControl::setEditing(bool editing)
{
    if (m_editingChanged)
        m_editingChanged(editing);
}

void Creator3DOrientationControl::updateAccessibility()
{
    // Without an active assistive client, the text and the event are not built.
    if (!QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent event(this, accessibleValueText(m_configuration));
    QAccessible::updateAccessibility(&event);
}

// Returns whether the key belongs to the control. With handle false it only answers, which lets a
// ShortcutOverride claim the key without acting on it; the KeyPress that follows makes the change
// once. Escape is claimed even when no drag is open.
bool Creator3DOrientationControl::handleKey(QKeyEvent* event, bool handle)
{
    const std::optional<KeyChange> change = keyChange(*event);
    if (!change)
        return false;
    if (!handle)
        return true;
    if (change->cancel)
        finishInteraction(true);
    else
        step(change->yaw, change->pitch, change->roll);
    return true;
}

void Creator3DOrientationControl::listenForKeys(bool listen)
{
    // Repeated calls leave a single registration, and without an application object there is
    // nothing to register with.
    if (listen == m_listening || !qApp)
        return;
    // The editor watches the keys of its whole window through filters on the application; the
    // control's own filter, installed last, sees them first while the control has the focus.
    if (listen)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
    m_listening = listen;
}

bool Creator3DOrientationControl::eventFilter(QObject* watched, QEvent* event)
{
    // An application filter sees the events of every object, so everything but key events sent to
    // this control is passed on.
    if (watched != this || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (!handleKey(key, event->type() == QEvent::KeyPress))
        return false;
    event->accept();
    // Returning true stops the event here, so keyPressEvent does not apply the same step a second
    // time.
    return true;
}

bool Creator3DOrientationControl::event(QEvent* event)
{
    // The control's keys win over the window's shortcuts while it has the focus.
    if (event->type() == QEvent::ShortcutOverride && handleKey(static_cast<QKeyEvent*>(event), false)) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void Creator3DOrientationControl::keyPressEvent(QKeyEvent* event)
{
    if (handleKey(event, true))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void Creator3DOrientationControl::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange
        || event->type() == QEvent::FontChange) {
        // Colours, pens and the letter font are cached, so a change of palette, style or font has
        // to rebuild them.
        updateStyle();
        update();
    }
}

void Creator3DOrientationControl::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    listenForKeys(true);
    update();
}

void Creator3DOrientationControl::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    listenForKeys(false);
    update();
}

void Creator3DOrientationControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int side = std::min(width(), height());
    // Presses outside the inscribed circle go to the widgets beneath.
    setMask(QRegion((width() - side) / 2, (height() - side) / 2, side, side, QRegion::Ellipse));
    updateShape();
}

void Creator3DOrientationControl::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    QPointer<Creator3DOrientationControl> alive(this);
    // A drag still open from an earlier press is committed first, so its start of editing gets its
    // end before a new one is announced.
    finishInteraction(false);
    if (!alive)
        return;
    // Focus turns on the key listening, which is what lets Escape cancel the drag.
    setFocus(Qt::MouseFocusReason);
    const QPointF at = event->position();
    m_drag = Creator3DOrientationDrag(m_configuration, {at.x(), at.y()}, std::min(width(), height()));
    // The draft begins at the starting orientation, so a release at once has something to commit.
    m_draft = m_drag->origin;
    m_gate = {};
    setEditing(true);
    if (!alive)
        return;
    setCursor(Qt::ClosedHandCursor);
    m_closedHand = true;
    updateShape();
    update();
}

void Creator3DOrientationControl::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_drag)
        return;
    const QPointF at = event->position();
    m_draft = m_drag->orientation({at.x(), at.y()});
    // A time of 0 is a synthesised event without one.
    const double seconds
        = event->timestamp() == 0 ? std::numeric_limits<double>::quiet_NaN() : double(event->timestamp()) / 1000;
    QPointer<Creator3DOrientationControl> alive(this);
    // The draft follows every move, but the binding is written only when the gate lets the time
    // through. A timestamp of 2500 milliseconds becomes 2.5 seconds. A move without a time changes
    // just the draft, which the release then commits.
    if (std::isfinite(seconds) && m_gate.allows(seconds, false))
        apply(*m_draft);
    if (!alive)
        return;
    updateShape();
    update();
}

void Creator3DOrientationControl::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !m_drag)
        return;
    const QPointF at = event->position();
    // The release position is used because the gate may have held back the last move.
    m_draft = m_drag->orientation({at.x(), at.y()});
    finishInteraction(false);
}

void Creator3DOrientationControl::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    // An earlier menu may still be open. Menus delete themselves on closing, which leaves m_menu
    // null, and deleting null does nothing.
    delete m_menu.data();
    auto* menu = new QMenu(menuTitle(), this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const Creator3DOrientation::Preset preset : Creator3DOrientation::presets()) {
        QAction* action = menu->addAction(Creator3DOrientation::title(preset));
        const int tag = int(preset);
        action->setData(tag);
        connect(action, &QAction::triggered, this, [this, tag] { usePreset(tag); });
    }
    menu->addSeparator();
    connect(menu->addAction(resetTitle()), &QAction::triggered, this, &Creator3DOrientationControl::resetOrientation);
    m_menu = menu;
    menu->popup(event->globalPos());
}

void Creator3DOrientationControl::updateStyle()
{
    const AppStyle::Colors& colors = AppStyle::colors();
    const QColor white(Qt::white);
    m_style.sphere = QBrush(withAlpha(Qt::black, 0.52));
    m_style.sphereOutline = pen(withAlpha(white, 0.35), 1);
    m_style.sphereOutlineActive = pen(withAlpha(white, 0.85), 1);
    m_style.circle = pen(withAlpha(white, 0.22), 0.8);
    m_style.letterFont = QApplication::font();
    m_style.letterFont.setPixelSize(8);
    m_style.letterFont.setWeight(QFont::DemiBold);
    // Index 0 is X, 1 is Y and 2 is Z, the order in which updateShape fills axisEnds; paintEvent
    // pairs the two by index.
    const std::array<QColor, 3> axes{colors.red, colors.green, colors.blue};
    const std::array<QString, 3> letters{QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
    for (size_t i = 0; i < axes.size(); ++i) {
        m_style.axisLines[i] = pen(withAlpha(axes[i], 0.9), 2);
        m_style.axisDots[i] = QBrush(axes[i]);
        m_style.axisLetterPens[i] = QPen(axes[i]);
        m_style.axisLetters[i] = QStaticText(letters[i]);
        m_style.axisLetters[i].setTextFormat(Qt::PlainText);
        // Laying the letter out here for the font used in painting spares paintEvent that work.
        m_style.axisLetters[i].prepare(QTransform(), m_style.letterFont);
    }
    m_style.ring = pen(withAlpha(colors.blue, 0.7), 1.5);
    m_style.ringActive = pen(colors.blue, 2.5);
    m_style.handle = QBrush(colors.blue);
    m_style.handleOutline = pen(withAlpha(white, 0.9), 1);
    m_style.centre = QBrush(white);
}

void Creator3DOrientationControl::updateShape()
{
    const Creator3DOrientation orientation = shownOrientation();
    // The geometry depends on size and orientation alone, so calls that change neither return
    // early. The valid flag forces the first computation.
    if (m_shape.valid && m_shape.size == size() && m_shape.orientation == orientation)
        return;
    m_shape.valid = true;
    m_shape.size = size();
    m_shape.orientation = orientation;
    const double side = std::min(width(), height());
    const QPointF centre(width() / 2.0, height() / 2.0);
    // For a side of 200 the sphere radius is 64 and the ring radius 91, inside the mask's 100.
    const double radius = 0.32 * side;
    m_shape.centre = centre;
    m_shape.sphereRadius = radius;
    m_shape.ringRadius = 0.455 * side;
    // The title's up is up on screen.
    const auto place = [&](const Creator3DOrientation::Point3& point) {
        // Widget y grows downwards, so the projected y is subtracted.
        return QPointF(centre.x() + radius * point.x, centre.y() - radius * point.y);
    };
    for (int i = 0; i < circlePoints; ++i) {
        const double theta = 5.0 * i * std::numbers::pi / 180;
        const double c = std::cos(theta);
        const double s = std::sin(theta);
        // The three unit circles lie in the title's XY, XZ and YZ planes. The last index, 72,
        // stands at 360 degrees and closes each line.
        m_shape.circles[0][i] = place(orientation.projected(c, s, 0));
        m_shape.circles[1][i] = place(orientation.projected(c, 0, s));
        m_shape.circles[2][i] = place(orientation.projected(0, c, s));
    }
    m_shape.axisEnds[0] = place(orientation.projected(0.82, 0, 0));
    m_shape.axisEnds[1] = place(orientation.projected(0, 0.82, 0));
    m_shape.axisEnds[2] = place(orientation.projected(0, 0, 0.82));
    // Where the title's X axis points when it is seen from the front.
    const double handle = -orientation.roll * std::numbers::pi / 180;
    // A roll of 90 gives an angle of -90 degrees, whose sine of -1 puts the handle at the top of
    // the ring; positive roll therefore moves it counter-clockwise.
    m_shape.handle = QPointF(centre.x() + m_shape.ringRadius * std::cos(handle),
                             centre.y() + m_shape.ringRadius * std::sin(handle));
}

void Creator3DOrientationControl::paintEvent(QPaintEvent*)
{
    const Shape& shape = m_shape;
    const Style& style = m_style;
    const bool orbiting = m_drag && m_drag->part == Creator3DOrientationDrag::Part::orbit;
    const bool rolling = m_drag && m_drag->part == Creator3DOrientationDrag::Part::roll;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // Later shapes cover earlier ones, so the sphere comes first and the centre dot after the axes
    // that meet there.
    painter.setPen(orbiting ? style.sphereOutlineActive : style.sphereOutline);
    painter.setBrush(style.sphere);
    painter.drawEllipse(shape.centre, shape.sphereRadius, shape.sphereRadius);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(style.circle);
    for (const QPolygonF& circle : shape.circles)
        painter.drawPolyline(circle);

    painter.setFont(style.letterFont);
    for (size_t i = 0; i < shape.axisEnds.size(); ++i) {
        const QPointF end = shape.axisEnds[i];
        painter.setPen(style.axisLines[i]);
        painter.drawLine(shape.centre, end);
        painter.setPen(Qt::NoPen);
        painter.setBrush(style.axisDots[i]);
        painter.drawEllipse(end, 3.0, 3.0);
        painter.setPen(style.axisLetterPens[i]);
        // Static text is placed by its top left corner, so the letter starts 4 pixels right of the
        // dot's centre and 7 above it.
        painter.drawStaticText(end + QPointF(4, -7), style.axisLetters[i]);
    }

    // The brush still holds the last axis colour; without clearing it the ring would be filled and
    // hide the sphere.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(rolling ? style.ringActive : style.ring);
    painter.drawEllipse(shape.centre, shape.ringRadius, shape.ringRadius);

    painter.setPen(style.handleOutline);
    painter.setBrush(style.handle);
    painter.drawEllipse(shape.handle, 3.5, 3.5);

    painter.setPen(Qt::NoPen);
    painter.setBrush(style.centre);
    painter.drawEllipse(shape.centre, 2.0, 2.0);

    if (hasFocus()) {
        // Just inside the mask, around the roll ring.
        const double radius = std::min(width(), height()) / 2.0 - 1.5;
        // For a side of 200 the radius is 98.5, so the 2-pixel line covers 97.5 to 99.5 and the
        // mask does not cut it.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(AppStyle::focusRing(AppStyle::colors()), 2));
        painter.drawEllipse(shape.centre, radius, radius);
    }
}
