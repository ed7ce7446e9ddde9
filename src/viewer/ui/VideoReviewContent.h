/*
 * Declares the widget that fills a review's window: it gets a controller to play from, the profile
 * of the output on show and a callback that ends the review. VideoReviewWindow builds one for each
 * frame it opens and passes its own close() as the callback. The accessors hand out child widgets
 * without giving up ownership.
 */
#pragma once

#include "controller/VideoEditorControllerInterface.h"

#include "model/VideoOutputProfile.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QSlider;
class QToolButton;
class QPushButton;
class TimelinePlayerSurface;

// The review's picture over black with the controller's progress and failure, and a transport bar
// below it.
class VideoReviewContent : public QWidget {
    Q_OBJECT
public:
    VideoReviewContent(VideoEditorControllerInterface* controller, VideoOutputProfile profile,
                       std::function<void()> onClose, QWidget* parent = nullptr);

    TimelinePlayerSurface* surface() const { return m_surface; }
    QLabel* errorLabel() const { return m_error; }
    QLabel* phaseLabel() const { return m_phase; }
    QLabel* timeLabel() const { return m_time; }
    QToolButton* startButton() const { return m_start; }
    QToolButton* playButton() const { return m_play; }
    QSlider* positionSlider() const { return m_position; }
    QPushButton* returnButton() const { return m_return; }

    // The slider counts milliseconds over 0 … max(duration, 0.1) seconds.
    static int sliderMaximum(double duration);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeOverlays();
    void updatePlayer();
    void updateBusy();
    void updateError();
    void updateTransport();

    // Reads as null once the controller is deleted. VideoReviewWindow deletes the controller
    // before the window goes, so this widget can outlive it for a moment.
    QPointer<VideoEditorControllerInterface> m_controller;
    VideoOutputProfile m_profile;
    QWidget* m_picture;
    TimelinePlayerSurface* m_surface;
    QWidget* m_busy;
    QProgressBar* m_progress;
    QLabel* m_phase;
    QLabel* m_error;
    QToolButton* m_start;
    QToolButton* m_play;
    QSlider* m_position;
    QLabel* m_time;
    QPushButton* m_return;
    bool m_syncing = false;
};
