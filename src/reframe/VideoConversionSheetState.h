#pragma once

#include "reframe/AutoReframeResult.h"
#include "reframe/VideoConversionFill.h"

#include "model/ReframeKeyframe.h"
#include "model/VideoAspect.h"

#include "platform/media/MediaImportInfo.h"

#include "base/Geometry.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <stop_token>

class CreationStore;
class MediaImportDialogs;
class QWidget;

// The "Convert Video" sheet's choices and its three kinds of work: loading the chosen video,
// tracking a subject through it and creating the converted creation. Loading, tracking and
// creating share `task` and `busy`; the review frame has a task of its own. Used on the GUI thread.
class VideoConversionSheetState : public QObject {
    Q_OBJECT

public:
    using Opened = std::function<void(const QUuid&)>;

    // Seams: the probe, the stills, the still image loader and the tracking run (blocking, called on
    // the thread pool; `progress` may be called on any thread).
    using Probe = std::function<QCoro::Task<MediaImportInfo>(QUrl url, std::stop_token stop)>;
    using StillLoader = std::function<QCoro::Task<QImage>(QUrl url, double at, std::stop_token stop)>;
    using ImageLoader = std::function<std::optional<QImage>(const QUrl& url)>;
    using Analyzer = std::function<AutoReframeResult(const QString& path, double duration, VideoAspect aspect,
                                                     const std::optional<Geometry::Rect>& subject,
                                                     const std::function<void(double)>& progress,
                                                     std::stop_token stop)>;

    // The longest edge of the stills asked for: enough for the preview and the subject picker.
    static constexpr int stillEdge = 640;
    // The preview is `ratio × 260` by 260 points.
    static constexpr double previewHeight = 260;
    static constexpr double backgroundBlurRadius = 14;
    // The review frame is loaded once the review time has rested this long.
    static constexpr int reviewRestMilliseconds = 80;
    // Longer videos are not tracked.
    static constexpr double trackingLimit = 7200;

    // The store and dialogs must outlive the state.
    VideoConversionSheetState(CreationStore& store, Opened opened, MediaImportDialogs& dialogs,
                              QObject* parent = nullptr);
    ~VideoConversionSheetState() override;

    // The frame shapes offered, in menu order, with their labels ("Vertical · 9:16", …).
    static QList<VideoAspect> offeredAspects();
    static QString aspectLabel(VideoAspect aspect);

    const std::optional<QUrl>& source() const { return m_source; }
    const std::optional<MediaImportInfo>& info() const { return m_info; }
    const std::optional<QImage>& thumbnail() const { return m_thumbnail; }
    const std::optional<QUrl>& background() const { return m_background; }
    const std::optional<QImage>& backgroundImage() const { return m_backgroundImage; }
    VideoAspect aspect() const { return m_aspect; }
    VideoConversionFill fill() const { return m_fill; }
    double x() const { return m_x; }
    double y() const { return m_y; }
    bool busy() const { return m_busy; }
    const std::optional<QString>& message() const { return m_message; }
    const QString& title() const { return m_title; }
    const std::optional<QImage>& firstImage() const { return m_firstImage; }
    bool selectingSubject() const { return m_selectingSubject; }
    const std::optional<Geometry::Rect>& subject() const { return m_subject; }
    const QList<ReframeKeyframe>& reframeKeys() const { return m_reframeKeys; }
    bool followSubject() const { return m_followSubject; }
    double reviewTime() const { return m_reviewTime; }
    double progress() const { return m_progress; }
    // A load, tracking run or creation runs / the review frame is being fetched.
    bool task() const { return m_task.has_value(); }
    bool previewTask() const { return m_previewTask.has_value(); }

    void setTitle(const QString& title);
    // A new shape drops the keys and the review time.
    void setAspect(VideoAspect aspect);
    void setFill(VideoConversionFill fill);
    void setX(double x);
    void setY(double y);
    void setFollowSubject(bool follow);
    // Loads the frame at the new time once it has rested.
    void setReviewTime(double time);

    // Texts and switches of the view.
    QString sourceButtonTitle() const;
    QString backgroundButtonTitle() const;
    QString subjectButtonTitle() const;
    // The chosen file's name.
    QString sourceName() const;
    // "<n> editable keyframes".
    QString keyframesText() const;
    // "Review 1.25s".
    QString reviewText() const;
    bool showsReview() const { return !m_reframeKeys.isEmpty() && m_info.has_value(); }
    // max(duration − 1/30, 0.01).
    double reviewMaximum() const;
    bool canCreate() const;

    // The preview: black, the blurred frame or the background image as the fill asks, then the
    // frame placed by its framing at the review time; recomputed whenever an input changes.
    const QImage& preview() const { return m_preview; }
    // Whether the preview holds a placed frame; without one the view shows the video symbol.
    bool previewShowsFrame() const { return m_previewShowsFrame; }
    // The preview's size in points.
    Geometry::Size previewSize() const;

    // Asks for a video and loads it; nothing changes when none is chosen.
    void chooseSource(QWidget* parent);
    // Asks for a background still and loads it; a still that cannot be opened keeps the earlier one.
    void chooseBackground(QWidget* parent);
    // Opens the subject picker over the first frame, or asks for a video first.
    void chooseSubject();
    // The picker's box, normalised with the origin at the lower left: the keys are dropped.
    void useSubject(const Geometry::Rect& box);
    // The picker closed without a box.
    void dismissSubjectPicker();
    void autoReframe();
    // Asks where the media goes, stages it, builds and saves the creation, opens it and closes.
    void create(QWidget* parent);
    // "Cancel" / "Cancel processing" and any other closing of the sheet: stops both tasks. A stopped
    // creation saves nothing and takes back its staged copies.
    void cancelTasks();

    // Seams for tests; the defaults are the media probe, the timeline's stills at 640 pixels, the
    // still image loader and the auto reframe analysis over the file.
    Probe probe;
    StillLoader loadStill;
    ImageLoader loadImage;
    Analyzer analyze;

signals:
    void changed();
    // The creation is saved and opened: the sheet closes.
    void dismissRequested();

private:
    struct Creation;
    static QCoro::Task<> load(QPointer<VideoConversionSheetState> self, QUrl url, Probe probe, StillLoader still,
                              std::stop_token stop);
    static QCoro::Task<> track(QPointer<VideoConversionSheetState> self, QString path, double duration,
                               VideoAspect aspect, std::optional<Geometry::Rect> subject, Analyzer analyze,
                               quint64 run, std::stop_token stop);
    static QCoro::Task<> review(QPointer<VideoConversionSheetState> self, QUrl url, double at, StillLoader still,
                                std::stop_token stop);
    static QCoro::Task<> make(QPointer<VideoConversionSheetState> self, Creation creation, std::stop_token stop);
    std::stop_token startTask();
    void endTask();
    void refreshReview();
    void renderPreview();
    void update();

    CreationStore& m_store;
    Opened m_opened;
    MediaImportDialogs& m_dialogs;

    std::optional<QUrl> m_source;
    std::optional<MediaImportInfo> m_info;
    std::optional<QImage> m_thumbnail;
    std::optional<QUrl> m_background;
    std::optional<QImage> m_backgroundImage;
    VideoAspect m_aspect = VideoAspect::portrait;
    VideoConversionFill m_fill = VideoConversionFill::crop;
    double m_x = 0.5;
    double m_y = 0.5;
    bool m_busy = false;
    std::optional<QString> m_message;
    QString m_title;
    std::optional<std::stop_source> m_task;
    std::optional<std::stop_source> m_previewTask;
    std::optional<QImage> m_firstImage;
    bool m_selectingSubject = false;
    std::optional<Geometry::Rect> m_subject;
    QList<ReframeKeyframe> m_reframeKeys;
    bool m_followSubject = true;
    double m_reviewTime = 0;
    double m_progress = 0;
    quint64 m_run = 0; // the tracking run whose progress counts

    QImage m_preview;
    bool m_previewShowsFrame = false;
};
