/*
 * Exposes painted clip blocks, which have no widgets of their own, to assistive technology. The
 * factory builds a host for a widget that also implements TimelineClipBlockElements; the host
 * creates an interface per item on demand and keeps its id in a hash. Neither caches geometry,
 * text or state: a query fetches the element list afresh and looks the item up in it. Actions
 * travel back from a block's interface through the host to the widget's focusBlock and pressBlock.
 */
#include "timeline/ui/TimelineClipBlockAccessible.h"

#include <QWidget>

namespace {

// Returning null leaves the object to Qt's other factories, so ordinary widgets keep their usual
// interface. The dynamic_cast is a cross-cast: TimelineClipBlockElements is no QObject, so
// qobject_cast cannot find it.
QAccessibleInterface* blockHostFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    auto* elements = dynamic_cast<TimelineClipBlockElements*>(object);
    if (!widget || !elements)
        return nullptr;
    return new TimelineClipBlockAccessibleHost(widget, *elements);
}

} // namespace

TimelineClipBlockAccessibleHost::TimelineClipBlockAccessibleHost(QWidget* widget,
                                                                 TimelineClipBlockElements& elements)
    : QAccessibleWidget(widget, QAccessible::Client), m_elements(elements)
{
}

TimelineClipBlockAccessibleHost::~TimelineClipBlockAccessibleHost()
{
    // Registration gave Qt's accessibility cache ownership of the child interfaces, so they are
    // deleted by id. They hold a plain pointer to this host and must not outlive it.
    for (const QAccessible::Id id : std::as_const(m_children))
        QAccessible::deleteAccessibleInterface(id);
}

void TimelineClipBlockAccessibleHost::install()
{
    // The initializer of the static runs once, so repeated calls do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(blockHostFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void TimelineClipBlockAccessibleHost::announceFocus(QWidget* widget, const VideoTimelineSelection& item)
{
    auto* host = dynamic_cast<TimelineClipBlockAccessibleHost*>(QAccessible::queryAccessibleInterface(widget));
    if (!host || !host->element(item))
        return;
    QAccessibleEvent event(host->interfaceOf(item), QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

std::optional<TimelineClipBlockElements::Element>
TimelineClipBlockAccessibleHost::element(const VideoTimelineSelection& item) const
{
    for (const TimelineClipBlockElements::Element& element : m_elements.accessibleBlocks())
        if (element.item == item)
            return element;
    return std::nullopt;
}

QAccessibleInterface* TimelineClipBlockAccessibleHost::interfaceOf(const VideoTimelineSelection& item) const
{
    // Keyed by item, not by index, so a block keeps its interface and id when the list is
    // reordered or rebuilt. Entries stay until the host is destroyed.
    if (const auto found = m_children.constFind(item); found != m_children.cend())
        return QAccessible::accessibleInterface(*found);
    auto* child = new TimelineClipBlockAccessible(this, widget(), item);
    m_children.insert(item, QAccessible::registerAccessibleInterface(child));
    return child;
}

int TimelineClipBlockAccessibleHost::childCount() const
{
    return int(m_elements.accessibleBlocks().size()) + QAccessibleWidget::childCount();
}

QAccessibleInterface* TimelineClipBlockAccessibleHost::child(int index) const
{
    const QList<TimelineClipBlockElements::Element> elements = m_elements.accessibleBlocks();
    if (index < 0)
        return nullptr;
    // Blocks take the first indices and child widgets follow: with 5 blocks and 2 widgets, index 6
    // asks the base class for its child 1.
    if (index < elements.size())
        return interfaceOf(elements.at(index).item);
    return QAccessibleWidget::child(index - int(elements.size()));
}

int TimelineClipBlockAccessibleHost::indexOfChild(const QAccessibleInterface* child) const
{
    const QList<TimelineClipBlockElements::Element> elements = m_elements.accessibleBlocks();
    for (int i = 0; i < elements.size(); ++i) {
        // Looks up without creating: an interface that was not handed out yet cannot be the one
        // asked about.
        const auto found = m_children.constFind(elements.at(i).item);
        if (found != m_children.cend() && QAccessible::accessibleInterface(*found) == child)
            return i;
    }
    const int own = QAccessibleWidget::indexOfChild(child);
    // Not found has to stay -1; adding the block count would turn it into a valid index.
    return own < 0 ? -1 : own + int(elements.size());
}

QAccessibleInterface* TimelineClipBlockAccessibleHost::childAt(int x, int y) const
{
    const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
    // The playhead and the child widgets that take the pointer lie over the blocks, the last on top.
    const QObjectList& layers = widget()->children();
    for (qsizetype i = layers.size() - 1; i >= 0; --i) {
        auto* layer = qobject_cast<QWidget*>(layers.at(i));
        // Layers that let the mouse through are skipped so the blocks beneath stay reachable; the
        // playhead is the exception, matched by its class name as a string.
        if (layer && layer->isVisible() && layer->geometry().contains(local)
            && (!layer->testAttribute(Qt::WA_TransparentForMouseEvents) || layer->inherits("TimelinePlayheadView")))
            return QAccessible::queryAccessibleInterface(layer);
    }
    const QList<TimelineClipBlockElements::Element> elements = m_elements.accessibleBlocks();
    // The topmost block: the last one drawn.
    for (qsizetype i = elements.size() - 1; i >= 0; --i)
        if (elements.at(i).rect.contains(local))
            return interfaceOf(elements.at(i).item);
    return QAccessibleWidget::childAt(x, y);
}

QAccessibleInterface* TimelineClipBlockAccessibleHost::focusChild() const
{
    for (const TimelineClipBlockElements::Element& element : m_elements.accessibleBlocks())
        if (element.focused)
            return interfaceOf(element.item);
    return QAccessibleWidget::focusChild();
}

TimelineClipBlockAccessible::TimelineClipBlockAccessible(const TimelineClipBlockAccessibleHost* host,
                                                         QWidget* widget, VideoTimelineSelection item)
    : m_host(host), m_widget(widget), m_item(item)
{
}

bool TimelineClipBlockAccessible::isValid() const
{
    // m_widget turns null when the widget is destroyed, so it is tested before the host is used;
    // the methods below that read the element keep this order.
    return m_widget && m_host->element(m_item).has_value();
}

QWindow* TimelineClipBlockAccessible::window() const
{
    return m_widget ? m_widget->window()->windowHandle() : nullptr;
}

QAccessibleInterface* TimelineClipBlockAccessible::parent() const
{
    return m_widget ? QAccessible::queryAccessibleInterface(m_widget.data()) : nullptr;
}

QString TimelineClipBlockAccessible::text(QAccessible::Text t) const
{
    const auto element = m_widget ? m_host->element(m_item) : std::nullopt;
    if (!element)
        return {};
    switch (t) {
    case QAccessible::Name: return element->text.label;
    // Screen readers on this platform read the description of an element without a numeric value.
    case QAccessible::Value:
    case QAccessible::Description: return element->text.value;
    default: return {};
    }
}

QRect TimelineClipBlockAccessible::rect() const
{
    const auto element = m_widget ? m_host->element(m_item) : std::nullopt;
    if (!element)
        return {};
    // A block at (10, 20) in a widget whose corner is at (100, 200) on screen is reported at (110,
    // 220), its size unchanged.
    return QRect(m_widget->mapToGlobal(element->rect.topLeft()), element->rect.size());
}

QAccessible::State TimelineClipBlockAccessible::state() const
{
    QAccessible::State state;
    state.selectable = true;
    state.focusable = true;
    const auto element = m_widget ? m_host->element(m_item) : std::nullopt;
    state.selected = element && element->selected;
    state.focused = element && element->focused;
    // A null widget leaves no element either, so the test stops before m_widget is dereferenced.
    state.invisible = !element || !m_widget->isVisible();
    state.disabled = m_widget && !m_widget->isEnabled();
    return state;
}

void* TimelineClipBlockAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast moves the pointer to the second base class; a void* made directly from this would
    // point at the wrong one.
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList TimelineClipBlockAccessible::actionNames() const
{
    if (!isValid() || !m_widget->isEnabled())
        return {};
    return {pressAction(), setFocusAction()};
}

void TimelineClipBlockAccessible::doAction(const QString& name)
{
    // A request may arrive after the block has vanished, so the check made for the names is
    // repeated.
    if (!isValid() || !m_widget->isEnabled())
        return;
    if (name == pressAction()) {
        m_host->elements().focusBlock(m_item);
        m_host->elements().pressBlock(m_item);
    } else if (name == setFocusAction()) {
        m_host->elements().focusBlock(m_item);
    }
}

QStringList TimelineClipBlockAccessible::keyBindingsForAction(const QString& name) const
{
    if (name == pressAction())
        return {QStringLiteral("Return")};
    return {};
}
