#pragma once

#include <QDialog>
#include <QUrl>

#include <functional>

class GuidedEditorSession;
class QLabel;
class QPushButton;

// The recorder of voiceover takes: the panel that records into a folder and calls back when a take
// starts, stops and is finished. None leaves the sheet without a panel.
using GuidedVoiceoverPanelFactory =
    std::function<QWidget*(const QString& recordingsDirectory, std::function<void(const QUrl&)> onRecording,
                           std::function<void()> onStart, std::function<void()> onStop, QWidget* parent)>;

// The window-modal sheet that records a voiceover against the playing previews.
class GuidedVoiceoverSheet final : public QDialog {
    Q_OBJECT
public:
    GuidedVoiceoverSheet(GuidedEditorSession& session, const GuidedVoiceoverPanelFactory& makePanel,
                         QWidget* parent = nullptr);

    QLabel* note() const { return m_note; }
    QWidget* panel() const { return m_panel; }
    QPushButton* doneButton() const { return m_done; }

private:
    GuidedEditorSession& m_session;
    QLabel* m_note;
    QWidget* m_panel = nullptr;
    QPushButton* m_done;
};
