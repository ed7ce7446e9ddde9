#pragma once

#include <QWidget>

class CaptionTimingWorkspaceState;
class QLabel;
class QSlider;
class QToolButton;

// The word timeline's header: its title and hint, and the zoom buttons around the zoom slider.
class CaptionWordTimingHeader final : public QWidget {
    Q_OBJECT
public:
    explicit CaptionWordTimingHeader(CaptionTimingWorkspaceState& state, QWidget* parent = nullptr);

    QLabel* title() const { return m_title; }
    QLabel* hint() const { return m_hint; }
    QToolButton* zoomOutButton() const { return m_zoomOut; }
    QSlider* zoomSlider() const { return m_slider; }
    QToolButton* zoomInButton() const { return m_zoomIn; }

private:
    void refresh();

    CaptionTimingWorkspaceState& m_state;
    QLabel* m_title = nullptr;
    QLabel* m_hint = nullptr;
    QToolButton* m_zoomOut = nullptr;
    QSlider* m_slider = nullptr;
    QToolButton* m_zoomIn = nullptr;
};
