#pragma once

#include "base/EditorBinding.h"

#include <QPushButton>

#include <functional>

// A colour picker of the 3D editor: its label beside a swatch of the bound colour text. A click
// asks the picker (the colour dialog without opacity unless a test says otherwise) and writes the
// picked colour as six upper-case digits; a cancelled or invalid pick writes nothing.
class Creator3DColorWell final : public QPushButton {
    Q_OBJECT
public:
    using Picker = std::function<QColor(const QColor& current, const QString& title, QWidget* parent)>;

    Creator3DColorWell(const QString& label, EditorBinding<QString> color, QWidget* parent = nullptr);

    static QColor askDialog(const QColor& current, const QString& title, QWidget* parent);
    void setPicker(Picker picker) { m_picker = std::move(picker); }
    void setBinding(EditorBinding<QString> color);
    // The colour the swatch shows.
    QColor shown() const { return m_shown; }
    void sync();

private:
    void pick();

    EditorBinding<QString> m_color;
    Picker m_picker = &askDialog;
    QColor m_shown;
};
