#pragma once

#include "editor/VideoDesignBinding.h"
#include "editor/VideoEditorControllerInterface.h"

#include "model/VideoAudioRole.h"
#include "model/VideoDesign.h"

#include "base/EditorBinding.h"

#include <QObject>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

// The state of the guided editor: one design edited in five steps beside a preview per output,
// over an editor controller of its own. Every edit writes a whole design through the binding;
// each change reaches the controller. GUI thread.
class GuidedEditorSession final : public QObject {
    Q_OBJECT
public:
    using ControllerFactory = std::function<std::unique_ptr<VideoEditorControllerInterface>()>;
    using ExportCallback = std::function<void(const QUrl&)>;

    // `design` must outlive the session. Without a factory the session makes a VideoEditorController.
    GuidedEditorSession(VideoDesignBinding& design, QString outputDirectory, ExportCallback onExport,
                        ControllerFactory makeController = {}, QObject* parent = nullptr);
    ~GuidedEditorSession() override;

    const VideoDesign& design() const { return m_design.value(); }
    void writeDesign(const VideoDesign& design) { m_design.write(design); }
    VideoDesignBinding& designBinding() const { return m_design; }
    VideoEditorControllerInterface& controller() const { return *m_controller; }
    const QString& outputDirectory() const { return m_outputDirectory; }
    // The folder voiceover takes are recorded into.
    QString recordingsDirectory() const;

    // ---- view state ----
    const std::optional<QString>& profileID() const { return m_profileID; }
    void setProfileID(const std::optional<QString>& id);
    const std::optional<QUuid>& selectedClipID() const { return m_selectedClipID; }
    void setSelectedClipID(const std::optional<QUuid>& id);
    const std::optional<QUuid>& selectedTitleID() const { return m_selectedTitleID; }
    void setSelectedTitleID(const std::optional<QUuid>& id);
    const std::optional<QUuid>& selectedAudioID() const { return m_selectedAudioID; }
    void setSelectedAudioID(const std::optional<QUuid>& id);
    bool importing() const { return m_importing; }
    void setImporting(bool importing);
    // The stop source of the running import.
    const std::optional<std::stop_source>& importTask() const { return m_importTask; }
    void setImportTask(const std::optional<std::stop_source>& task) { m_importTask = task; }
    const QUuid& importID() const { return m_importID; }
    // Supersedes the running import: its results are dropped.
    void renewImportID() { m_importID = QUuid::createUuid(); }
    const std::optional<QString>& message() const { return m_message; }
    void setMessage(const std::optional<QString>& message);
    double voiceStart() const { return m_voiceStart; }
    bool showVoice() const { return m_showVoice; }
    void setShowVoice(bool show);

    // ---- derived ----
    // The output chosen in "Framing", else the first output; none without outputs.
    std::optional<VideoOutputProfile> profile() const;
    std::optional<qsizetype> clipIndex() const;
    std::optional<qsizetype> titleIndex() const;
    std::optional<qsizetype> audioIndex() const;

    // ---- lifecycle ----
    void appear();
    // Cancels the controller and the running import, which then changes nothing.
    void disappear();

    // ---- previews and export ----
    // Previews and exports need an output and a clip, and neither a busy controller nor an import.
    bool canBuild() const;
    void updatePreviews();
    void exportOutputs();
    QString exportTitle() const { return exportTitle(design().profiles().size()); }
    void cancel();
    void setPreviewShortEdge(int shortEdge);
    bool isHidden(const QString& profileID) const { return design().hiddenPreviewProfiles.contains(profileID); }
    void toggleHidden(const QString& profileID);
    // The controller's error, else the step message.
    std::optional<QString> status() const;

    // ---- transport ----
    bool canPlay() const;
    // Pauses with a redraw when playing or about to play, else plays at rate 1.
    void togglePlay();
    bool canSeek() const;
    void seek(double time);
    double transportMaximum() const { return transportMaximum(m_controller->duration()); }
    QString timeText() const { return timeText(m_controller->position(), m_controller->duration()); }

    // ---- voiceover sheet ----
    QString voiceoverNote() const { return voiceoverNote(m_controller->position()); }
    void voiceoverStarted();
    void voiceoverStopped();
    void voiceoverRecorded(const QUrl& file);
    // Measures the file and adds it as an audio clip at the position; the result is dropped when a
    // later import or the view's closing supersedes it.
    void addAudio(const QUrl& file, VideoAudioRole role, double position);

    // ---- destinations ----
    bool destinationEnabled(VideoDestination destination) const;
    void setDestinationEnabled(VideoDestination destination, bool enabled);
    // One field of the destination's effective settings. A write that gives the destination's output
    // another id of the same shape carries framings and title placements over to it.
    template <typename T>
    EditorBinding<T> setting(VideoDestination destination, T VideoProfileSettings::*field)
    {
        return {[this, destination, field] { return design().settings(destination).*field; },
                [this, destination, field](const T& value) {
                    VideoProfileSettings next = design().settings(destination);
                    next.*field = value;
                    writeSettings(destination, next);
                }};
    }
    void writeSettings(VideoDestination destination, const VideoProfileSettings& settings);

    // ---- colour ----
    // A number field of the design.
    EditorBinding<double> designValue(double VideoDesign::*field);
    void resetColor();

    // ---- layout and text helpers ----
    // Tiles share the width W 12 points apart and are never narrower than 180.
    static double tileWidth(double width, qsizetype count);
    // The output's aspect r fitted inside w × h.
    static QSizeF fittedPreviewSize(double width, double height, double ratio);
    static QString exportTitle(qsizetype count);
    static double transportMaximum(double duration);
    static QString timeText(double position, double duration);
    static QString detailText(const VideoOutputProfile& profile);
    static QString destinationText(const VideoOutputProfile& profile);
    static QString voiceoverNote(double position);

signals:
    // Any view state above changed.
    void stateChanged();
    void showVoiceChanged();

private:
    VideoDesignBinding& m_design;
    QString m_outputDirectory;
    ExportCallback m_onExport;
    std::unique_ptr<VideoEditorControllerInterface> m_controller;
    std::optional<QString> m_profileID;
    std::optional<QUuid> m_selectedClipID;
    std::optional<QUuid> m_selectedTitleID;
    std::optional<QUuid> m_selectedAudioID;
    bool m_importing = false;
    std::optional<std::stop_source> m_importTask;
    QUuid m_importID = QUuid::createUuid();
    std::optional<QString> m_message;
    double m_voiceStart = 0;
    bool m_showVoice = false;
};
