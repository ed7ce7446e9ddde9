/*
 * Buffers title typing between a text view and an EditorBinding. Each text change restarts a
 * single-shot timer; its timeout, the end of editing, Return in the inlined form, the registered
 * commit and destruction all lead to flush(). m_committed holds the last text taken from or
 * flushed to the binding, and update() compares against it to tell an outside change from the
 * user's own unsaved typing.
 */
#include "BufferedTitleInput.h"

#include "base/EditorTextBuffers.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTextOption>
#include <QVBoxLayout>

TitleTextView::TitleTextView(QWidget* parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
    setUndoRedoEnabled(true);
    setLineWrapMode(QTextEdit::WidgetWidth);
    document()->setDocumentMargin(5);
}

void TitleTextView::keyPressEvent(QKeyEvent* event)
{
    const bool newline = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (newline && finish) {
        event->accept();
        // Called through a copy, since the action may replace or clear finish, through
        // applyFinish() or the input's destructor, while it is still running.
        const auto run = finish;
        run();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void TitleTextView::inputMethodEvent(QInputMethodEvent* event)
{
    m_preedit = event->preeditString();
    QTextEdit::inputMethodEvent(event);
}

void TitleTextView::focusOutEvent(QFocusEvent* event)
{
    QTextEdit::focusOutEvent(event);
    emit editingEnded();
}

BufferedTitleInput::BufferedTitleInput(EditorBinding<QString> binding, Form form, const QFont& font,
                                       std::function<void()> onFinish, QWidget* parent)
    : QWidget(parent)
    , m_form(form)
    , m_binding(std::move(binding))
    , m_committed(m_binding ? m_binding.value() : QString())
{
    auto* view = new TitleTextView(this);
    m_view = view;
    view->setFont(font);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(form == Form::full ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    QTextOption option = view->document()->defaultTextOption();
    option.setAlignment(form == Form::inlined ? Qt::AlignHCenter : Qt::AlignLeft);
    view->document()->setDefaultTextOption(option);
    // Filled before textChanged is connected, so the initial text does not start the commit timer.
    view->setPlainText(m_committed);
    view->setAccessibleName(form == Form::inlined ? tr("Edit title on preview") : tr("Title text"));
    applyFinish(std::move(onFinish));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    setFocusProxy(view);

    m_commitTimer.setSingleShot(true);
    m_commitTimer.setInterval(commitDelayMs);
    connect(&m_commitTimer, &QTimer::timeout, this, &BufferedTitleInput::flush);
    connect(view, &QTextEdit::textChanged, this, [this] { m_commitTimer.start(); });
    connect(view, &TitleTextView::editingEnded, this, &BufferedTitleInput::flush);

    EditorTextBuffers::commits().insert(m_id, [input = QPointer<BufferedTitleInput>(this)] {
        if (input)
            input->flush();
    });

    if (form == Form::inlined) {
        // Focus waits for the event loop because the view is not yet shown during construction;
        // with view as context, the call is dropped if the view is destroyed first.
        QTimer::singleShot(0, view, [view] {
            if (view->window() && view->isVisible())
                view->setFocus(Qt::OtherFocusReason);
        });
    }
}

BufferedTitleInput::~BufferedTitleInput()
{
    flush();
    EditorTextBuffers::commits().remove(m_id);
    // The view outlives this part of the input: it loses focus while its parent is torn down.
    if (m_view) {
        // Child widgets are deleted in ~QWidget, after this class's members are gone, so neither
        // editingEnded nor the finish lambda, which holds a raw this, may reach the input any
        // more.
        m_view->disconnect(this);
        m_view->finish = {};
    }
}

void BufferedTitleInput::update(EditorBinding<QString> binding, const QFont& font, std::function<void()> onFinish)
{
    m_binding = std::move(binding);
    const QString bound = m_binding ? m_binding.value() : QString();
    // Compared with the committed text, not the view's. With "A" committed and "AB" typed, a bound
    // "A" leaves the typing and its timer alone, while a bound "C" replaces the text and stops the
    // timer.
    if (bound != m_committed) {
        m_commitTimer.stop();
        m_committed = bound;
        if (m_view && m_view->toPlainText() != bound) {
            m_view->setPlainText(bound);
            // setPlainText() emits textChanged, which has just restarted the timer.
            m_commitTimer.stop();
        }
    }
    if (m_view)
        m_view->setFont(font);
    applyFinish(std::move(onFinish));
}

void BufferedTitleInput::flush()
{
    m_commitTimer.stop();
    if (!m_view || m_view->hasMarkedText())
        return;
    const QString text = m_view->toPlainText();
    if (text == m_committed)
        return;
    // Set before writing, so that if setValue() leads back into update() with the same text,
    // nothing counts as changed.
    m_committed = text;
    if (m_binding)
        m_binding.setValue(text);
}

void BufferedTitleInput::applyFinish(std::function<void()> onFinish)
{
    if (!m_view)
        return;
    if (m_form != Form::inlined) {
        m_view->finish = {};
        return;
    }
    // Set even when onFinish is empty, so Return does not break the line in this form. Flushing
    // first lets onFinish find the typed text in the binding.
    m_view->finish = [this, onFinish = std::move(onFinish)] {
        flush();
        if (onFinish)
            onFinish();
    };
}
