/*
 * Adds an edited() signal to a plain text field that fires for typing but not for setText().
 */
#include "planner/ui/ContentTextEditor.h"

#include "ui/AppStyle.h"

#include <QSignalBlocker>

ContentTextEditor::ContentTextEditor(const QString& label, int minHeight, QWidget* parent)
    : QPlainTextEdit(parent)
{
    setAccessibleName(label);
    setMinimumHeight(minHeight);
    // Tab moves to the next field instead of inserting a tab character.
    setTabChangesFocus(true);
    setProperty("roundedField", true);
    AppStyle::setTextStyle(this, AppStyle::TextStyle::body);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { emit edited(toPlainText()); });
}

void ContentTextEditor::setText(const QString& text)
{
    if (toPlainText() == text)
        return;
    // setPlainText() emits textChanged, which would report the owner's own text back as an edit.
    const QSignalBlocker quiet(this);
    setPlainText(text);
}

QSize ContentTextEditor::sizeHint() const
{
    return {QPlainTextEdit::sizeHint().width(), minimumHeight()};
}
