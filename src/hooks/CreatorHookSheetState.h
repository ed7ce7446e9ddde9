#pragma once

#include "hooks/CreatorHookRequest.h"
#include "hooks/CreatorHookResult.h"

#include "captions/CaptionCue.h"
#include "captions/ClipCaptionSource.h"
#include "captions/LocalClipCaptions.h"

#include "import/MediaImportPreferences.h"
#include "import/MediaImportReceipt.h"

#include "model/VideoDesign.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <stop_token>

// The hook sheet's inputs and settings, and its preparation: staging the background or
// transcribing the section, building the scene and drawing one preview frame.
class MediaImportDialogs;
class QWidget;

class CreatorHookSheetState : public QObject {
    Q_OBJECT

public:
    // Hands a prepared scene to the editor; throws a UserFacingError with the sentence to show.
    using Apply = std::function<void(const CreatorHookResult&)>;

    // Timed words of a clip section, as LocalClipCaptions::generate gives them.
    using Transcriber = std::function<QCoro::Task<QList<CaptionCue>>(ClipCaptionSource, QString locale,
                                                                     QString directory, LocalClipCaptions::Progress,
                                                                     std::stop_token)>;

    // `directory` is the creation folder; the caches of transcription and preview go below it.
    // The initial clip is the request's, else the one clip under the playhead; the language list is
    // asked for once the event loop runs (or by loadLanguages()).
    CreatorHookSheetState(CreatorHookRequest request, VideoDesign design, std::optional<QString> profileID,
                          double position, QString directory, QString projectName, Apply apply = {},
                          QObject* parent = nullptr);
    ~CreatorHookSheetState() override;

    const CreatorHookRequest& request() const { return m_request; }
    const VideoDesign& design() const { return m_design; }
    const std::optional<QString>& profileID() const { return m_profileID; }
    double position() const { return m_position; }
    const QString& directory() const { return m_directory; }
    const QString& projectName() const { return m_projectName; }

    const std::optional<QUuid>& clipID() const { return m_clipID; }
    void setClipID(const std::optional<QUuid>& clipID);
    bool usePlayhead() const { return m_usePlayhead; }
    void setUsePlayhead(bool usePlayhead);
    double duration() const { return m_duration; }
    void setDuration(double duration);
    const QString& headline() const { return m_headline; }
    void setHeadline(const QString& headline);
    const std::optional<QUrl>& background() const { return m_background; }
    const std::optional<MediaImportPreferences>& preferences() const { return m_preferences; }
    // The background file and the storage choice made with it.
    void setBackground(const std::optional<QUrl>& background, const std::optional<MediaImportPreferences>& preferences);
    const QString& locale() const { return m_locale; }
    void setLocale(const QString& locale);
    const QStringList& locales() const { return m_locales; }
    bool loadingLanguages() const { return m_loadingLanguages; }
    // The transcription languages, once asked for.
    void setLanguages(const QStringList& locales);

    // The clip a sheet opens on: the request's clip unless it is missing or a still, else the only
    // non-still clip whose span holds the playhead.
    static std::optional<QUuid> initialClip(const CreatorHookRequest& request, const VideoDesign& design,
                                            double position);
    // Fills the language list (Big Words only) and ends its loading; runs once.
    void loadLanguages();

    // An entry of the clip picker.
    struct ClipChoice {
        QUuid id;
        QString label; // "<name> · <start>–<end> s"
        bool operator==(const ClipChoice&) const = default;
    };
    // The clips that can be a hook's source, in stored order.
    QList<ClipChoice> clipChoices() const;

    // The chosen source clip: the first clip with `clipID`.
    std::optional<VideoClip> clip() const;
    // Where the hook starts: the playhead, or the clip's start; 0 without a clip.
    double sceneStart() const;
    // What is still missing before a preview, or none.
    std::optional<QString> requirement() const;

    // The timeline time of the source thumbnail: the scene start kept inside the clip, at most one
    // frame before its end; none without a clip.
    std::optional<double> thumbnailTime() const;
    // "Starts at … s. Ends at this clip’s end if less time remains."
    QString startsText() const;
    // "Applies to: " and the destinations this edit reaches.
    QString appliesToText() const;
    // The language's name in the user's locale, else its identifier.
    static QString languageName(const QString& identifier);
    // The project holds captions made from the chosen clip.
    bool hasSourceCaptions() const;
    // The prepared hook's titles as text (Big Words).
    QString detectedWords() const;
    // The readiness line while nothing is prepared or running, else empty (a requirement replaces it).
    QString readinessText() const;
    QString previewButtonTitle() const;
    bool canPreview() const { return !task() && !requirement(); }
    bool canApply() const { return m_result.has_value() && !task() && !requirement(); }

    // Asks for a storage choice and then a background file; cancelling either changes nothing.
    void chooseBackground(QWidget* parent, MediaImportDialogs& dialogs);
    // Hands the prepared scene to the editor. True when it was taken (the sheet then closes); a
    // refusal shows its sentence and keeps the result and the staged copy.
    bool applyHook();
    // The sheet closes: stops the preparation and, unless a hook was applied, discards the staged
    // copy in a task that outlives the state. Runs once; the destructor calls it too.
    void close();
    bool applied() const { return m_applied; }

    // Seam: the transcription languages.
    std::function<QStringList()> listLanguages = LocalClipCaptions::languages;

    const std::optional<MediaImportReceipt>& pendingCopy() const { return m_pendingCopy; }
    const std::optional<CreatorHookResult>& result() const { return m_result; }
    const std::optional<QImage>& preview() const { return m_preview; }
    // A preparation is running.
    bool task() const { return m_stop.has_value(); }
    const QString& phase() const { return m_phase; }
    const std::optional<QString>& error() const { return m_error; }

    // Starts a preparation from the current settings, unless there is no clip or something is
    // missing. Returns at once; the outcome arrives in the state.
    void prepare();
    // The timeline time of the preview frame of a hook: its middle when short, else 0.3 s in.
    static double previewTime(double start, double length) { return start + std::min(0.5 * length, 0.3); }
    // Asks the running preparation to stop; it ends without a message.
    void cancelTask();

    // Seams: the transcription and whether it can run.
    Transcriber transcribe = LocalClipCaptions::generate;
    std::function<bool()> speechAvailable = LocalClipCaptions::available;

signals:
    void changed();

private:
    struct Inputs;
    static QCoro::Task<> run(QPointer<CreatorHookSheetState> self, Inputs inputs, std::stop_token stop);
    void finish();
    void invalidate();

    CreatorHookRequest m_request;
    VideoDesign m_design;
    std::optional<QString> m_profileID;
    double m_position = 0;
    QString m_directory;
    QString m_projectName;
    Apply m_apply;
    bool m_applied = false;
    bool m_closed = false;

    std::optional<QUuid> m_clipID;
    bool m_usePlayhead = true;
    double m_duration = 3.0;
    QString m_headline;
    std::optional<QUrl> m_background;
    std::optional<MediaImportPreferences> m_preferences;
    QString m_locale = QStringLiteral("en_US");
    QStringList m_locales;
    bool m_loadingLanguages = true;

    std::optional<MediaImportReceipt> m_pendingCopy;
    std::optional<CreatorHookResult> m_result;
    std::optional<QImage> m_preview;
    std::optional<std::stop_source> m_stop; // the running preparation's stop switch
    QString m_phase;
    std::optional<QString> m_error;
};
