/*
 * Draws a movement path over a preview and lets its handles be clicked and dragged. Mouse events
 * go to the model, whose signals come back either as a refresh of mask, handles and line or as the
 * overlay's own changed and select signals. The line is a separate sibling widget with the
 * overlay's geometry, so points from the model fit both without conversion. Parent, stacking,
 * move, resize, show and hide events keep that sibling in step. For assistive tools, a factory
 * gives the overlay an accessible interface that creates one child per handle on demand.
 */
#include "motion/ui/CreatorMotionPathOverlay.h"

#include "ui/AppStyle.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace {

// The dashed path line. It lies under the overlay as its sibling, so that the overlay's mask (the
// handles) does not clip it, and takes no pointer.
class PathLine : public QWidget {
public:
    explicit PathLine(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    void setPath(const QPainterPath& path)
    {
        m_path = path;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // A single key leaves just the moveTo element, and there is nothing to join.
        if (m_path.elementCount() < 2)
            return;
        QColor colour = AppStyle::colors().cyan;
        colour.setAlphaF(0.85f);
        constexpr double width = 1.5;
        QPen pen(colour, width, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        // Qt multiplies these by the pen width: 5 / 1.5 and 3 / 1.5 come out as dashes of 5 and
        // gaps of 3 pixels.
        pen.setDashPattern({5 / width, 3 / width}); // in line widths
        pen.setDashOffset(0);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(pen);
        painter.drawPath(m_path);
    }

private:
    QPainterPath m_path;
};

// Joins the keys in the order of the model's indices. With none shown the path is empty, which
// clears a line drawn earlier.
QPainterPath pathThroughShownKeys(const CreatorMotionPathOverlayModel& model)
{
    QPainterPath path;
    const QList<int>& shown = model.indices();
    if (shown.isEmpty())
        return path;
    path.moveTo(model.point(shown.first()));
    for (qsizetype i = 1; i < shown.size(); ++i)
        path.lineTo(model.point(shown[i]));
    return path;
}

// Each shown handle is an accessible child of the overlay, named after its key.
class OverlayAccessible final : public QAccessibleWidget {
public:
    explicit OverlayAccessible(CreatorMotionPathOverlay* overlay) : QAccessibleWidget(overlay, QAccessible::Canvas) {}
    ~OverlayAccessible() override
    {
        // The registered child interfaces belong to Qt's accessibility registry, so they are
        // released by id, not deleted directly.
        for (const QAccessible::Id id : std::as_const(m_children))
            QAccessible::deleteAccessibleInterface(id);
    }

    const CreatorMotionPathOverlayModel& model() const
    {
        return static_cast<const CreatorMotionPathOverlay*>(widget())->model();
    }

    int childCount() const override { return int(model().indices().size()); }
    // Takes a position among the shown handles, not a key index. With keys 0, 2 and 5 shown,
    // child(1) is the handle of key 2, named "Motion point 3".
    QAccessibleInterface* child(int index) const override
    {
        const QList<int>& shown = model().indices();
        return index >= 0 && index < shown.size() ? handle(shown[index]) : nullptr;
    }
    // The reverse of child(): finds the key index the interface was made for, then its place among
    // the shown keys. A child whose key is no longer shown gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (auto it = m_children.cbegin(); it != m_children.cend(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child)
                return int(model().indices().indexOf(it.key()));
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Qt passes screen coordinates, while the model's hit test works in the overlay's own.
        const std::optional<int> index = model().handleAt(widget()->mapFromGlobal(QPoint(x, y)));
        return index ? handle(*index) : nullptr;
    }

private:
    QAccessibleInterface* handle(int keyIndex) const;

    // Key index to registered id. Mutable because the const lookups create children on demand.
    mutable QHash<int, QAccessible::Id> m_children;
};

// Stands for one handle by key index and reads its place from the model at each call, so it
// follows a moving key. It can outlive the handle or the overlay: the guarded pointer turns null
// with the overlay, and isValid() is false as well while the key is not shown.
class HandleAccessible final : public QAccessibleInterface {
public:
    HandleAccessible(CreatorMotionPathOverlay* overlay, int keyIndex) : m_overlay(overlay), m_index(keyIndex) {}

    bool isValid() const override { return m_overlay && m_overlay->model().indices().contains(m_index); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_overlay ? m_overlay->window()->windowHandle() : nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return m_overlay ? QAccessible::queryAccessibleInterface(m_overlay.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: return CreatorMotionPathOverlay::accessibleText(m_index);
        case QAccessible::Help: return CreatorMotionPathOverlay::helpText(m_index);
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        // Local handle bounds, moved to the screen coordinates that accessibility clients expect.
        const QRect local = m_overlay->model().handleRect(m_index).toAlignedRect();
        return QRect(m_overlay->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !isValid();
        state.movable = true;
        return state;
    }

private:
    QPointer<CreatorMotionPathOverlay> m_overlay;
    int m_index;
};

QAccessibleInterface* OverlayAccessible::handle(int keyIndex) const
{
    // One interface per key index is kept and handed out again, even after the key was hidden for
    // a while, so clients keep a stable object.
    if (const auto found = m_children.constFind(keyIndex); found != m_children.cend())
        return QAccessible::accessibleInterface(*found);
    auto* made = new HandleAccessible(static_cast<CreatorMotionPathOverlay*>(widget()), keyIndex);
    m_children.insert(keyIndex, QAccessible::registerAccessibleInterface(made));
    return made;
}

QAccessibleInterface* overlayAccessibleFactory(const QString&, QObject* object)
{
    // Qt asks the factory about objects of other classes too; null leaves those to other
    // factories.
    if (auto* overlay = qobject_cast<CreatorMotionPathOverlay*>(object))
        return new OverlayAccessible(overlay);
    return nullptr;
}

} // namespace

CreatorMotionPathOverlay::CreatorMotionPathOverlay(QWidget* parent) : QWidget(parent)
{
    // The static initialiser runs once per process, so further overlays do not install the factory
    // again.
    static const bool accessibleHandles = [] {
        QAccessible::installFactory(overlayAccessibleFactory);
        return true;
    }();
    Q_UNUSED(accessibleHandles);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    connect(&m_model, &CreatorMotionPathOverlayModel::appearanceChanged, this, &CreatorMotionPathOverlay::refresh);
    connect(&m_model, &CreatorMotionPathOverlayModel::changed, this, &CreatorMotionPathOverlay::changed);
    connect(&m_model, &CreatorMotionPathOverlayModel::select, this, &CreatorMotionPathOverlay::select);
    // The line has to exist before refresh() can hand it a path.
    followWithLine();
    refresh();
}

CreatorMotionPathOverlay::~CreatorMotionPathOverlay()
{
    // The line is the parent's child, not the overlay's, and would otherwise stay behind. If the
    // parent has deleted it already, the QPointer is null and the delete does nothing.
    delete m_line.data();
}

void CreatorMotionPathOverlay::setKeys(const QList<TitleMotionKeyframe>& keys)
{
    m_model.setKeys(keys);
}

void CreatorMotionPathOverlay::setOrigin(QPointF origin)
{
    m_model.setOrigin(origin);
}

void CreatorMotionPathOverlay::setActiveFraction(double fraction)
{
    m_model.setActiveFraction(fraction);
}

QString CreatorMotionPathOverlay::helpText(int index)
{
    // Key indices start at 0, the shown numbers at 1: index 0 reads "Motion point 1".
    return QStringLiteral("Motion point %1 · click to inspect, drag to move").arg(index + 1);
}

QString CreatorMotionPathOverlay::accessibleText(int index)
{
    return QStringLiteral("Motion point %1").arg(index + 1);
}

void CreatorMotionPathOverlay::refresh()
{
    QRegion handles;
    for (int i : m_model.indices())
        handles += m_model.handleRect(i).toAlignedRect();
    // An empty region would mean no mask at all: with no handles nothing takes the pointer.
    setAttribute(Qt::WA_TransparentForMouseEvents, handles.isEmpty());
    // The mask clips painting as well as the pointer, so a handle shows just as far as its
    // handleRect() reaches. With no handles the former mask stays; nothing is drawn then and the
    // attribute above lets the pointer through.
    if (!handles.isEmpty())
        setMask(handles);
    update();
    // The cast holds because followWithLine() is the one place that sets m_line, and it stores a
    // PathLine.
    if (m_line)
        static_cast<PathLine*>(m_line.data())->setPath(pathThroughShownKeys(m_model));
}

// Keeps the line layer in the overlay's parent, with its geometry and visibility, just below it.
void CreatorMotionPathOverlay::followWithLine()
{
    QWidget* parent = parentWidget();
    if (!parent) {
        delete m_line.data();
        return;
    }
    if (!m_line) {
        auto* line = new PathLine(parent);
        line->setPath(pathThroughShownKeys(m_model));
        m_line = line;
    } else if (m_line->parentWidget() != parent)
        m_line->setParent(parent);
    m_line->setGeometry(geometry());
    m_line->stackUnder(this);
    // Asks whether the overlay would show if the parent did. isVisible() would be false while the
    // parent is still hidden, and the line would be hidden explicitly.
    m_line->setVisible(isVisibleTo(parent));
}

bool CreatorMotionPathOverlay::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::ZOrderChange:
    case QEvent::Move:
    case QEvent::Show:
        followWithLine();
        break;
    case QEvent::Hide:
        // Ends a press in progress, since a hidden overlay may not get its release.
        m_model.cancel();
        followWithLine();
        break;
    case QEvent::Resize:
        m_model.setSize(size());
        followWithLine();
        break;
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const std::optional<int> index = m_model.handleAt(help->pos())) {
            // The rectangle makes the tip vanish once the pointer leaves this handle.
            QToolTip::showText(help->globalPos(), helpText(*index), this,
                               m_model.handleRect(*index).toAlignedRect());
        } else {
            QToolTip::hideText();
            // An ignored tooltip event goes on to the parent widget, which may have a tip of its
            // own.
            event->ignore();
        }
        return true;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

void CreatorMotionPathOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor ring(Qt::black);
    ring.setAlphaF(0.8f);
    painter.setPen(QPen(ring, CreatorMotionPathOverlayModel::ringWidth));
    const QColor cyan = AppStyle::colors().cyan;
    // Ascending, so later handles lie over earlier ones.
    for (int i : m_model.indices()) {
        const double d = m_model.handleDiameter(i);
        painter.setBrush(m_model.isActive(i) ? QColor(Qt::white) : cyan);
        // The pen is centred on the outline, so half the ring's width lies outside the diameter d.
        painter.drawEllipse(m_model.point(i), d / 2, d / 2);
    }
}

void CreatorMotionPathOverlay::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // A left press while one is held means the last release never came.
    m_model.cancel();
    // A press the model does not take is ignored, so that it travels on to the parent.
    if (!m_model.press(event->position()))
        event->ignore();
}

void CreatorMotionPathOverlay::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_model.pressed()) {
        event->ignore();
        return;
    }
    m_model.move(event->position());
}

void CreatorMotionPathOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    // Letting go of another button during a drag does not end it.
    if (event->button() != Qt::LeftButton || !m_model.pressed()) {
        event->ignore();
        return;
    }
    m_model.release(event->position());
}
