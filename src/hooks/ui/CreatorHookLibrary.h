#pragma once

#include "model/CreatorHook.h"
#include "model/VideoDesign.h"

#include <QAbstractButton>
#include <QFrame>
#include <QList>

#include <functional>

class Clock;
class QDrag;
class QLabel;
class QPushButton;

// One hook kind as a card: its artwork, title, symbol and description. Clicking reports the kind;
// dragging carries the kind's drag text and a picture of the card.
class CreatorHookCard final : public QAbstractButton {
    Q_OBJECT
public:
    CreatorHookCard(CreatorHook hook, const Clock& clock, QWidget* parent = nullptr);

    CreatorHook hook() const { return m_hook; }
    QSize sizeHint() const override;

    // Seam: runs the drag (QDrag::exec by default).
    std::function<void(QDrag&)> runDrag;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    CreatorHook m_hook;
    QPoint m_pressAt;
    bool m_pressed = false;
};

// The panel of hook cards in the sidebar's Hooks popover. While the project already has a hook it
// says so, disables the cards and, when given the callback, offers to select that hook.
class CreatorHookLibrary final : public QFrame {
    Q_OBJECT
public:
    CreatorHookLibrary(VideoDesign design, std::function<void()> selectExisting,
                       std::function<void(CreatorHook)> choose, QWidget* parent = nullptr);
    CreatorHookLibrary(VideoDesign design, std::function<void()> selectExisting,
                       std::function<void(CreatorHook)> choose, const Clock& clock, QWidget* parent = nullptr);

    const QList<CreatorHookCard*>& cards() const { return m_cards; }
    // Null without an existing hook or without the callback.
    QPushButton* selectExistingButton() const { return m_selectExisting; }
    // Null without an existing hook.
    QLabel* existingNotice() const { return m_notice; }

private:
    QList<CreatorHookCard*> m_cards;
    QPushButton* m_selectExisting = nullptr;
    QLabel* m_notice = nullptr;
};
