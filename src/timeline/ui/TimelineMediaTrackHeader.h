#pragma once

#include "model/VideoDesign.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QMenu;
class QToolButton;
class TimelineSlotColumn;
class TimelineTrackGrip;
class TimelineTrackReorder;
class VideoTimelineViewState;

// The header of one video or audio track: grip, kind symbol, name field, options menu, eye (video),
// the track's effects and, for audio, the mixer, mute and solo. Every control looks its track up by
// id when it acts, so a header kept across a reorder or an undo never edits another track.
class TimelineMediaTrackHeader final : public QWidget {
    Q_OBJECT
public:
    using AddTrack = std::function<void(VideoTrackKind)>;

    TimelineMediaTrackHeader(VideoTimelineViewState& state, TimelineTrackReorder& reorder, AddTrack addTrack,
                             const VideoTimelineTrack& track, QWidget* parent = nullptr);

    const QUuid& trackID() const { return m_id; }
    VideoTrackKind kind() const { return m_kind; }
    // Follows the track as the project shows it now.
    void sync();
    // The track menu, built from the current project.
    void fillMenu(QMenu& menu);
    QColor background() const;

    TimelineTrackGrip* grip() const { return m_grip; }
    QLineEdit* nameField() const { return m_name; }
    QToolButton* optionsButton() const { return m_options; }
    QToolButton* eyeButton() const { return m_eye; }
    QToolButton* mixerButton() const { return m_mixer; }
    QToolButton* muteButton() const { return m_mute; }
    QToolButton* soloButton() const { return m_solo; }
    TimelineSlotColumn* effects() const { return m_effects; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::optional<VideoTimelineTrack> current() const;
    // Changes the track in the current project and writes it; nothing when the track is gone.
    void edit(const std::function<void(VideoTimelineTrack&)>& change);
    void select();

    VideoTimelineViewState& m_state;
    AddTrack m_addTrack;
    QUuid m_id;
    VideoTrackKind m_kind;
    TimelineTrackGrip* m_grip = nullptr;
    QLineEdit* m_name = nullptr;
    QToolButton* m_options = nullptr;
    QToolButton* m_eye = nullptr;
    std::optional<bool> m_eyeHidden; // the eye's icon shows a hidden track
    QColor m_background;             // the background last asked to be painted
    QToolButton* m_mixer = nullptr;
    QToolButton* m_mute = nullptr;
    QToolButton* m_solo = nullptr;
    TimelineSlotColumn* m_effects = nullptr;
};
