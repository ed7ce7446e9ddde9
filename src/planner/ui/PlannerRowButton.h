#pragma once

#include <QAbstractButton>
#include <QColor>

class QBoxLayout;

// A plain button whose label is a row of widgets laid out in it, on a filled rounded rectangle.
// The widgets of the label take no clicks: the whole rectangle is the button.
class PlannerRowButton final : public QAbstractButton {
    Q_OBJECT
public:
    PlannerRowButton(const QColor& fill, qreal cornerRadius, QWidget* parent = nullptr);

    QBoxLayout* row() const { return m_row; }
    // Adds a widget of the label.
    void add(QWidget* widget, int stretch = 0, Qt::Alignment alignment = {});

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
    qreal m_radius;
    QBoxLayout* m_row;
};
