#pragma once

#include "base/EditorBinding.h"

#include <QFont>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <QUuid>
#include <QWidget>

#include <functional>

// The text view of a title input: plain text; Return and Enter call `finish` when it is set and
// insert nothing, otherwise they break the line.
class TitleTextView final : public QTextEdit {
    Q_OBJECT
public:
    explicit TitleTextView(QWidget* parent = nullptr);

    std::function<void()> finish;

    // True while an input method shows a pre-edit string.
    bool hasMarkedText() const { return !m_preedit.isEmpty(); }

signals:
    void editingEnded();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_preedit;
};

// Title text typed into a text view and written to its binding 0.25 s after the last keystroke,
// at once when editing ends, never while an input method composes. Registers its commit in
// EditorTextBuffers so project-wide actions can flush it first.
class BufferedTitleInput final : public QWidget {
    Q_OBJECT
public:
    // Inline: centred over the preview, Return finishes. Full: left-aligned in a panel, multi-line.
    enum class Form { inlined, full };

    static constexpr int commitDelayMs = 250;

    BufferedTitleInput(EditorBinding<QString> binding, Form form, const QFont& font,
                       std::function<void()> onFinish = {}, QWidget* parent = nullptr);
    ~BufferedTitleInput() override;

    // Takes the newest binding, font and finish action; an outside change of the bound text drops
    // the pending commit and shows the new text.
    using QWidget::update;
    void update(EditorBinding<QString> binding, const QFont& font, std::function<void()> onFinish);

    // Writes the view's text to the binding when it differs from the last committed text.
    void flush();

    QUuid id() const { return m_id; }
    Form form() const { return m_form; }
    TitleTextView* textView() const { return m_view; }
    bool commitPending() const { return m_commitTimer.isActive(); }

private:
    void applyFinish(std::function<void()> onFinish);

    const QUuid m_id = QUuid::createUuid();
    const Form m_form;
    EditorBinding<QString> m_binding;
    QString m_committed;
    QPointer<TitleTextView> m_view;
    QTimer m_commitTimer;
};
