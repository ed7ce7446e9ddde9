#pragma once

#include "viewer/ui/FramingControlBinding.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QSlider;

// "Zoom", a slider over 0.1 … 5 and the value: every move writes the framing's zoom; a drag's
// start and end go to `onEditing`.
class FramingZoomSlider : public QWidget {
    Q_OBJECT
public:
    static constexpr double minimumZoom = 0.1;
    static constexpr double maximumZoom = 5;

    FramingZoomSlider(FramingControlBinding frame, std::function<void(bool)> onEditing, QWidget* parent = nullptr);
    ~FramingZoomSlider() override;

    // Reads the binding again.
    void refresh();
    QSlider* slider() const { return m_slider; }
    QLabel* valueLabel() const { return m_value; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void begin();
    void end();
    void write(int steps);
    void disappear();
    double shownZoom() const;

    FramingControlBinding m_frame;
    std::function<void(bool)> m_onEditing;
    std::optional<double> m_draft;
    bool m_active = false;
    bool m_syncing = false;
    QSlider* m_slider;
    QLabel* m_value;
};
