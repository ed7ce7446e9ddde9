#pragma once

#include "model/CreatorHook.h"

#include <QFont>
#include <QIcon>
#include <QTimer>
#include <QWidget>

class Clock;

// The animated artwork of a hook kind: a gradient with the kind's figure in white, redrawn every
// 1/15 s while shown. The phase runs from 0 up to 2 over the clock's seconds.
class HookCardPreview final : public QWidget {
    Q_OBJECT
public:
    explicit HookCardPreview(CreatorHook hook, QWidget* parent = nullptr);
    HookCardPreview(CreatorHook hook, const Clock& clock, QWidget* parent = nullptr);

    CreatorHook hook() const { return m_hook; }
    // Seconds of the clock since 2001-01-01 00:00 UTC, modulo 2.
    double phase() const;
    bool animating() const { return m_timer.isActive(); }

    // The Big Words figure at a phase: its word and its scale.
    static QString bigWord(double phase);
    static double bigWordScale(double phase);
    // The sideways move of the Replace Background person at a phase.
    static double personOffset(double phase);

    QSize sizeHint() const override { return {105, 72}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    CreatorHook m_hook;
    const Clock& m_clock;
    QTimer m_timer;
    QIcon m_person;
    QFont m_wordFont;
    QFont m_standOutFont;
};
