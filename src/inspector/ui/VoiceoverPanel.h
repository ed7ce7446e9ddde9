#pragma once

#include "inspector/VoiceoverPanelState.h"
#include "inspector/VoiceoverRecorder.h"

#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;
class UserDefaults;

// Records voiceover takes: the microphone picker, the level with the countdown or elapsed time,
// the countdown toggle, the record and stop button and the lines about permission, errors and the
// last take. It owns one recorder and hands it the three callbacks for every take; once the panel
// is no longer shown its recorder stops without delivering.
class VoiceoverPanel final : public QWidget {
    Q_OBJECT
public:
    using RecorderFactory = std::function<std::unique_ptr<VoiceoverRecorder>()>;

    struct Setup {
        // Every take goes into its "Voiceovers" folder.
        QUrl outputDirectory;
        VoiceoverRecorder::OnRecording onRecording;
        std::function<void()> onStart;
        std::function<void()> onStop;
        // Holds "manager.voiceoverInputUID"; the standard defaults when null. Must outlive the panel.
        UserDefaults* defaults = nullptr;
        // Default: a recorder of this computer's microphones.
        RecorderFactory makeRecorder;
    };

    explicit VoiceoverPanel(Setup setup, QWidget* parent = nullptr);
    ~VoiceoverPanel() override;

    VoiceoverRecorder& recorder() const { return *m_recorder; }
    const QUrl& outputDirectory() const { return m_setup.outputDirectory; }
    const VoiceoverPanelState& state() const { return m_state; }

    // ---- parts, for tests ----
    QComboBox* microphonePicker() const { return m_microphones; }
    QToolButton* refreshButton() const { return m_refresh; }
    QProgressBar* levelBar() const { return m_level; }
    QLabel* levelLabel() const { return m_levelText; }
    QCheckBox* countdownToggle() const { return m_countdown; }
    QPushButton* recordButton() const { return m_record; }
    QPushButton* stopButton() const { return m_stop; }
    QLabel* preparingLine() const { return m_preparing; }
    QLabel* permissionLine() const { return m_permission; }
    QLabel* errorLine() const { return m_error; }
    QLabel* savedLine() const { return m_saved; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void record();
    void refresh();
    void noteSelection();

    Setup m_setup;
    UserDefaults* m_defaults;
    std::unique_ptr<VoiceoverRecorder> m_recorder;
    VoiceoverPanelState m_state;
    QString m_seenSelection;

    QComboBox* m_microphones;
    QToolButton* m_refresh;
    QProgressBar* m_level;
    QLabel* m_levelText;
    QCheckBox* m_countdown;
    QPushButton* m_record;
    QPushButton* m_stop;
    QLabel* m_preparing;
    QLabel* m_permission;
    QLabel* m_error;
    QLabel* m_saved;
};
