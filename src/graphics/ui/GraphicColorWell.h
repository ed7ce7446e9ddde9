#pragma once

#include <QColor>
#include <QColorDialog>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include <functional>



// A labelled colour swatch; a click opens the colour dialog, whose every change is handed on at
// once.
class GraphicColorWell final : public QPushButton {
    Q_OBJECT
public:
    GraphicColorWell(const QString& label, bool withAlpha, QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    // Shows the colour; the open dialog follows unless it is the one changing it.
    void setColor(const QColor& color);
    // Called with each colour picked in the dialog.
    std::function<void(const QColor&)> onChange;

    // The open dialog, or none.
    QColorDialog* dialog() const { return m_dialog; }
    void openDialog();

private:
    void paintSwatch();

    bool m_withAlpha;
    QColor m_color = Qt::white;
    QPointer<QColorDialog> m_dialog;
    bool m_picking = false;
};
