#pragma once

#include <QPlainTextEdit>
#include <QString>

// The labelled multi-line plain text field of the planner's sheets: body font, a rounded 1-point
// border, at least `minHeight` high. The label is not shown; it is the field's accessible name.
class ContentTextEditor final : public QPlainTextEdit {
    Q_OBJECT
public:
    ContentTextEditor(const QString& label, int minHeight, QWidget* parent = nullptr);

    QString label() const { return accessibleName(); }
    QString text() const { return toPlainText(); }
    // Shows the text unless it already does, keeping the cursor and the undo history while typing.
    void setText(const QString& text);

    // As high as the minimum; the layout may give more.
    QSize sizeHint() const override;

signals:
    // Every change the artist makes.
    void edited(const QString& text);
};
