/*
 * Both public functions end in attach(), which finds or makes the widget's hint and hands it the
 * text. The hint derives its message from that text and the help setting, again whenever either
 * changes. Its event filter then reports pointer movement to the bubble, which reads the message.
 */
#include "ui/CreatorHelp.h"

#include "base/SectionHelpSetting.h"
#include "base/UserDefaultsNotifier.h"
#include "ui/CreatorHelpBubble.h"

#include <QEvent>
#include <QWidget>

namespace {

void attach(QWidget* widget, const QString& text, bool tool)
{
    if (!widget)
        return;
    // A widget can carry one hint of each kind, so a tip and a section explanation do not replace
    // each other.
    CreatorSectionHint* hint = CreatorSectionHint::of(widget, tool);
    if (!hint)
        hint = new CreatorSectionHint(widget, tool);
    hint->setText(text);
}

} // namespace

void creatorHelp(QWidget* widget, const QString& text)
{
    attach(widget, text, true);
}

void editorHint(QWidget* widget, const QString& text)
{
    attach(widget, text, false);
}

CreatorSectionHint::CreatorSectionHint(QWidget* widget, bool tool) : QObject(widget), m_widget(widget), m_tool(tool)
{
    widget->installEventFilter(this);
    connect(&UserDefaultsNotifier::shared(), &UserDefaultsNotifier::changed, this, [this](const QString& key) {
        if (key == SectionHelpSetting::key)
            apply();
    });
}

CreatorSectionHint::~CreatorSectionHint()
{
    // This runs before QObject clears the guarded pointers to the hint, so refresh() still finds
    // it as the current region and hides its bubble.
    CreatorHelpBubble::leave(this);
}

CreatorSectionHint* CreatorSectionHint::of(const QWidget* widget, bool tool)
{
    for (CreatorSectionHint* hint : widget->findChildren<CreatorSectionHint*>(Qt::FindDirectChildrenOnly)) {
        if (hint->m_tool == tool)
            return hint;
    }
    return nullptr;
}

void CreatorSectionHint::setText(const QString& text)
{
    m_text = text;
    apply();
}

void CreatorSectionHint::apply()
{
    const bool enabled = SectionHelpSetting::enabled();
    // The tooltip is set before the early return below: with the setting off the message stays
    // empty while the text may have changed.
    if (m_widget && m_tool)
        m_widget->setToolTip(enabled ? QString() : m_text);
    const QString message = enabled ? m_text : QString();
    if (message == m_message)
        return;
    m_message = message;
    // A region with nothing to say stops speaking; one that gains a text waits for the pointer.
    if (m_message.isEmpty())
        CreatorHelpBubble::leave(this);
}

bool CreatorSectionHint::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_widget) {
        switch (event->type()) {
        case QEvent::Enter:
            if (!m_message.isEmpty())
                CreatorHelpBubble::enter(this);
            break;
        case QEvent::Leave:
        case QEvent::Hide:
        case QEvent::ParentAboutToChange:
            CreatorHelpBubble::leave(this);
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
