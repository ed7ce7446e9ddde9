#pragma once

#include "base/EditorBinding.h"
#include "editor/VideoExportVersions.h"
#include "model/VideoDesign.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// What the export review shows and does: a working copy of the design, the decisions of the last
// successful check and the state of the running one. Main thread only; the check itself runs on a
// worker thread.
class CreatorExportReviewState : public QObject {
    Q_OBJECT
public:
    using DecisionCheck = std::function<QMap<QString, VideoExportDecision>(const VideoDesign&, const QString&)>;

    struct Row {
        QString id;
        QString destinations; // "TikTok, Instagram Reels"
        QString status;       // "Checking…", "New version", "New", "Unchanged" or "Updating"
        QString format;       // "1080 × 1920 · 30 fps · MP4"
        QString summary;      // "Recommended · About 31 MB"
        std::optional<QUrl> thumbnail;
        QString thumbnailCaption; // "Last export" or "Source"
    };

    CreatorExportReviewState(VideoDesign project, QString directory, EditorBinding<bool> saveNewVersion,
                             DecisionCheck check = VideoExportVersions::decisions, QObject* parent = nullptr);
    ~CreatorExportReviewState() override;

    const VideoDesign& draft() const { return m_draft; }
    const QString& directory() const { return m_directory; }
    bool saveNewVersion() const { return m_saveNewVersion.get(); }
    bool checking() const { return m_checking; }
    const std::optional<QString>& checkError() const { return m_checkError; }
    const QMap<QString, VideoExportDecision>& decisions() const { return m_decisions; }
    // The export actions may run: no check running and none failed.
    bool canExport() const { return !m_checking && !m_checkError; }

    QList<Row> rows() const;
    // "2 files · Matching edits and settings share an export. File sizes are estimates."
    QString summary() const;
    QString explanation() const;
    // A binding to the draft for the output settings blocks; writing a different design re-checks.
    EditorBinding<VideoDesign> draftBinding();

    void setDraft(const VideoDesign& draft);
    void setSaveNewVersion(bool value);
    // Starts a new check, dropping the result of the running one.
    void check();
    // Drops the result of the running check.
    void cancel();

    static QString recommendation(const VideoOutputProfile& profile);

signals:
    void changed();

private:
    void runCheck(quint64 generation, VideoDesign design, QString directory);

    VideoDesign m_draft;
    QString m_directory;
    EditorBinding<bool> m_saveNewVersion;
    DecisionCheck m_check;
    QMap<QString, VideoExportDecision> m_decisions;
    bool m_checking = true;
    std::optional<QString> m_checkError;
    quint64 m_generation = 0;
};
