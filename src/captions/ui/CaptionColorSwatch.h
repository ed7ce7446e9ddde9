#pragma once

#include "base/EditorBinding.h"

#include <QColor>
#include <QPushButton>
#include <QString>

#include <functional>

// A labelled colour well that opens a colour picker without opacity. It shows a colour text through
// the project's hex reading and writes a pick as six upper-case digits; a cancelled pick writes nothing.
class CaptionColorSwatch final : public QPushButton {
    Q_OBJECT
public:
    // Asks for a colour starting at the current one; an invalid colour is a cancel.
    using Picker = std::function<QColor(const QColor& current, const QString& title, QWidget* parent)>;

    CaptionColorSwatch(const QString& label, EditorBinding<QString> color, QWidget* parent = nullptr);

    // The colour shown: the text read as hex, white when unreadable.
    QColor shown() const;
    void setPicker(Picker picker) { m_picker = std::move(picker); }
    void sync();

    // QColorDialog without the alpha channel.
    static QColor askDialog(const QColor& current, const QString& title, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void pick();

    EditorBinding<QString> m_color;
    Picker m_picker = &askDialog;
    QColor m_shown;
};
