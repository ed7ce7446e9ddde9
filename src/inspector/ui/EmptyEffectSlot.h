#pragma once

#include <QToolButton>

// A rack's "add" placeholder: a plus in the middle of a faint rounded slot, at least `height` high
// and as wide as it is given. It is the button of the rack's add menu; its accessible name is the
// label, ", slot " and the number the new slot would get.
class EmptyEffectSlot final : public QToolButton {
    Q_OBJECT
public:
    static constexpr qreal fillOpacity = 0.035;
    static constexpr int symbolSize = 17;

    EmptyEffectSlot(const QString& label, int number, int height, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    int number() const { return m_number; }
    void setNumber(int number);
    int slotHeight() const { return m_height; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void describe();

    QString m_label;
    int m_number;
    int m_height;
};
