#pragma once

#include <QWidget>

#include <functional>

class QPushButton;
class QToolButton;

// One effect of a track's strip: its name opens the track's effects in the inspector; the power and
// minus buttons bypass and remove it. Those two are shown, clickable and announced only while the
// pointer is over the slot.
class TimelineEffectSlot final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> open;
        std::function<void()> toggle;
        std::function<void()> remove;
    };

    TimelineEffectSlot(const QString& name, bool enabled, bool rackEnabled, Actions actions, QWidget* parent = nullptr);

    QString name() const { return m_name; }
    bool hovering() const { return m_hovering; }
    // Drawn in the accent colour: the effect and its chain are both on.
    bool active() const { return m_enabled && m_rackEnabled; }
    QPushButton* nameButton() const { return m_nameButton; }
    QToolButton* powerButton() const { return m_power; }
    QToolButton* removeButton() const { return m_remove; }

    // The slot's right-click menu; none leaves the slot without one.
    std::function<void(class QMenu& menu)> fillMenu;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void setHovering(bool hovering);

    QString m_name;
    bool m_enabled;
    bool m_rackEnabled;
    bool m_hovering = false;
    QPushButton* m_nameButton = nullptr;
    QToolButton* m_power = nullptr;
    QToolButton* m_remove = nullptr;
};
