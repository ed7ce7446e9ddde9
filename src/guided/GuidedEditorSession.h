#pragma once

#include "editor/VideoDesignBinding.h"
#include "controller/VideoEditorControllerInterface.h"

#include "model/VideoAudioRole.h"
#include "model/VideoDesign.h"

#include "platform/media/MediaImportInfo.h"

#include "base/EditorBinding.h"
#include "base/FileDialogs.h"

#include <QObject>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

// The state of the guided editor: one design edited in five steps beside a preview per output,
// over an editor controller of its own. Every edit writes a whole design through the binding;
// each change reaches the controller. GUI thread.
class QWidget;

class GuidedEditorSession final : public QObject {
    Q_OBJECT
public:
    using ControllerFactory = std::function<std::unique_ptr<VideoEditorControllerInterface>()>;
    using ExportCallback = std::function<void(const QUrl&)>;
    // The duration of a footage file; the default asks the RED bridge for "r3d" files and the media
    // probe (as video, 30 s at most) for the others.
    using FootageProbe = std::function<QCoro::Task<MediaImportInfo>(QUrl file, std::stop_token stop)>;
    // The duration of an audio file; blocks, called off the GUI thread.
    using AudioMeasure = std::function<double(const QUrl& file)>;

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

    // ---- seams ----
    // The open panels; without them the import and relink actions do nothing.
    void setFileDialogs(std::shared_ptr<FileDialogs> dialogs, QWidget* parent);
    void setFootageProbe(FootageProbe probe) { m_probe = std::move(probe); }
    void setAudioMeasure(AudioMeasure measure) { m_measure = std::move(measure); }
    // The installed font names; the default is the process's font list.
    void setFontNames(std::function<QStringList()> names) { m_fontNames = std::move(names); }

    // ---- footage and cuts ----
    // "2 clips · 12.5 seconds"
    QString clipSummary() const;
    // "4.0s", with " · RED RAW" for RED footage.
    static QString clipDetail(const VideoClip& clip);
    static QString fileName(const VideoMediaReference& source);
    static bool isRED(const VideoMediaReference& source);
    // The freeze duration, else the used source span over the speed.
    static double clipLength(const VideoClip& clip);
    // Asks for footage files and imports them one after another at the end of the primary lane.
    void importClips();
    // Swaps the clip with its neighbour (-1 before, +1 after) and lays the lane out in list order.
    void moveClip(qsizetype index, int direction);
    void removeClip(const QUuid& id);
    bool canSplit() const;
    void split(qsizetype index);
    void relinkClip(qsizetype index);
    // One field of the clip's framing for the output, the default framing when none is stored.
    template <typename T>
    EditorBinding<T> framing(qsizetype index, const QString& profileID, T VideoFraming::*field)
    {
        return {[this, index, profileID, field] { return framingOf(index, profileID).*field; },
                [this, index, profileID, field](const T& value) {
                    if (index < 0 || index >= design().clips.size())
                        return;
                    VideoFraming next = framingOf(index, profileID);
                    next.*field = value;
                    VideoDesign changed = design();
                    changed.clips[index].frames.insert(profileID, next);
                    writeDesign(changed);
                }};
    }
    VideoFraming framingOf(qsizetype index, const QString& profileID) const;
    EditorBinding<REDRawSettings> rawSettings(qsizetype index) { return itemField(&VideoDesign::clips, index, &VideoClip::raw); }

    // ---- words on screen ----
    // A new title at the playhead, three seconds long within the project, selected.
    void addText();
    void removeTitle(const QUuid& id);
    static QString titleRowText(const VideoTitle& title);
    // The title's own font and the installed ones, once each, in code-point order.
    QStringList fontChoices(qsizetype index) const;
    // One field of the title's placement for the output, the default placement when none is stored.
    EditorBinding<double> titleLayout(qsizetype index, const QString& profileID, double VideoTextLayout::*field);
    VideoTextLayout layoutOf(qsizetype index, const QString& profileID) const;

    // ---- sound and voice ----
    // Asks for a music file and adds it at 0.
    void importAudio();
    void removeAudio(const QUuid& id);
    void relinkAudio(qsizetype index);
    bool canRecordVoiceover() const;
    static QString roleLabel(VideoAudioRole role);

    // One field of an item of a design list, addressed by its index at call time; an index that
    // names no item reads the field of a default item and drops writes.
    template <typename Item, typename T>
    EditorBinding<T> itemField(QList<Item> VideoDesign::*list, qsizetype index, T Item::*field)
    {
        return {[this, list, index, field] {
                    const QList<Item>& items = design().*list;
                    return index >= 0 && index < items.size() ? items[index].*field : Item().*field;
                },
                [this, list, index, field](const T& value) {
                    if (index < 0 || index >= (design().*list).size())
                        return;
                    VideoDesign next = design();
                    ((next.*list)[index]).*field = value;
                    writeDesign(next);
                }};
    }
    // One field of the design.
    template <typename T>
    EditorBinding<T> designField(T VideoDesign::*field)
    {
        return {[this, field] { return design().*field; },
                [this, field](const T& value) {
                    VideoDesign next = design();
                    next.*field = value;
                    writeDesign(next);
                }};
    }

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
    // Supersedes any running import and starts a run; its id and stop token.
    std::pair<QUuid, std::stop_token> startImport();
    void packInListOrder(VideoDesign& design) const;
    // The file picked to relink to; nothing when the dialog is cancelled or the file cannot be used
    // (the message says why).
    std::optional<VideoMediaReference> chooseRelinkSource(const FileDialogRequest& request);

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
    std::shared_ptr<FileDialogs> m_dialogs;
    QWidget* m_dialogParent = nullptr;
    FootageProbe m_probe;
    AudioMeasure m_measure;
    std::function<QStringList()> m_fontNames;
};
