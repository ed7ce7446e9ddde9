#pragma once

#include <QPointer>
#include <QUuid>
#include <QWidget>

class AudioMixerChannelStrip;
class MasterMixerStrip;
class MixerChannelHeader;
class MixerDragHandle;
class MixerLayout;
class QAction;
class QActionGroup;
class QButtonGroup;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;
class VideoEffectRack;
class VideoTimelineEditorSession;

// One channel of the mixer: the drag handle over the channel's body, 150 px wide for an audio
// track and 200 px for a video track. It takes dropped channel payloads (plain text) and hands them
// to the session, which moves the dragged track to this one's place.
class MixerChannel final : public QWidget {
    Q_OBJECT
public:
    static constexpr int audioWidth = 150;
    static constexpr int videoWidth = 200;

    MixerChannel(VideoTimelineEditorSession& session, const QUuid& trackID, const QString& name, bool videoTrack,
                 QWidget* body, QWidget* parent = nullptr);

    QUuid trackID() const { return m_trackID; }
    bool videoTrack() const { return m_videoTrack; }
    MixerDragHandle* handle() const { return m_handle; }
    QWidget* body() const { return m_body; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    VideoTimelineEditorSession& m_session;
    QUuid m_trackID;
    bool m_videoTrack;
    MixerDragHandle* m_handle;
    QWidget* m_body;
};

// A video track's box on the "Video FX" page: the name (inspects the track), "Hide track" and the
// track's video effect rack, padded 12 px on a faint rounded face.
class MixerVideoBox final : public QWidget {
    Q_OBJECT
public:
    static constexpr int padding = 12;
    static constexpr int spacing = 12;

    MixerVideoBox(VideoTimelineEditorSession& session, const QUuid& trackID, const QString& name,
                  QWidget* parent = nullptr);

    MixerChannelHeader* nameButton() const { return m_name; }
    QPushButton* hideToggle() const { return m_hide; }
    VideoEffectRack* rack() const { return m_rack; }
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    VideoTimelineEditorSession& m_session;
    QUuid m_trackID;
    MixerChannelHeader* m_name;
    QPushButton* m_hide;
    VideoEffectRack* m_rack;
};

// The editor's mixer in place of the timeline: a header (the page picker "Audio" / "Video FX", the
// "Input" and "Output" menus and "Timeline"), the notices, and the channel row: on "Audio" the
// master strip and one metered strip per audio track, on "Video FX" one effect box per video track,
// last track first. The rules are the session's; while shown the meters follow playback about 30
// times a second and the session runs the meter analysis.
class MixerWorkspace final : public QWidget {
    Q_OBJECT
public:
    static constexpr int headerHeight = 34;
    static constexpr int pickerWidth = 155;
    static constexpr int meterInterval = 33; // ms

    explicit MixerWorkspace(VideoTimelineEditorSession& session, QWidget* parent = nullptr);
    ~MixerWorkspace() override;

    // ---- parts, for tests ----
    QLabel* titleLabel() const { return m_title; }
    QWidget* pagePicker() const { return m_picker; }
    QPushButton* audioPageButton() const { return m_audioPage; }
    QPushButton* videoPageButton() const { return m_videoPage; }
    QToolButton* inputButton() const { return m_input; }
    QMenu* inputMenu() const { return m_inputMenu; }
    QMenu* recordingInputMenu() const { return m_recordingInputs; }
    QAction* recordVoiceoverAction() const { return m_recordVoiceover; }
    QAction* duckMusicAction() const { return m_duckMusic; }
    QToolButton* outputButton() const { return m_output; }
    QMenu* outputMenu() const { return m_outputMenu; }
    QMenu* previewOutputMenu() const { return m_previewOutputs; }
    QAction* refreshDevicesAction() const { return m_refreshDevices; }
    QPushButton* timelineButton() const { return m_timeline; }
    QLabel* meterNoticeLabel() const { return m_meterNotice; }
    QLabel* outputNoticeLabel() const { return m_outputNotice; }
    QLabel* discoveryErrorLabel() const { return m_discoveryError; }
    MixerLayout* channelArea() const { return m_channels; }
    MasterMixerStrip* masterStrip() const { return m_master; }
    QList<MixerChannel*> channels() const;
    QTimer* meterTimer() const { return m_meterTimer; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildHeader();
    void sync();
    void syncChannels();
    void syncMenus();
    void syncNotices();
    void followPlayback();
    void showLevels();
    void showSilence();

    VideoTimelineEditorSession& m_session;
    QLabel* m_title = nullptr;
    QWidget* m_picker = nullptr;
    QButtonGroup* m_pages = nullptr;
    QPushButton* m_audioPage = nullptr;
    QPushButton* m_videoPage = nullptr;
    QToolButton* m_input = nullptr;
    QMenu* m_inputMenu = nullptr;
    QMenu* m_recordingInputs = nullptr;
    QAction* m_recordVoiceover = nullptr;
    QAction* m_duckMusic = nullptr;
    QToolButton* m_output = nullptr;
    QMenu* m_outputMenu = nullptr;
    QMenu* m_previewOutputs = nullptr;
    QAction* m_refreshDevices = nullptr;
    QPushButton* m_timeline = nullptr;
    QLabel* m_meterNotice = nullptr;
    QLabel* m_outputNotice = nullptr;
    QLabel* m_discoveryError = nullptr;
    MixerLayout* m_channels = nullptr;
    MasterMixerStrip* m_master = nullptr;
    QTimer* m_meterTimer = nullptr;
    // What the channel row was built for: the page and each channel's id and name.
    QString m_shownPage;
    QList<std::pair<QUuid, QString>> m_shownTracks;
    bool m_syncing = false;
};
