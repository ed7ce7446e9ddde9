#pragma once

#include "model/VideoLookSettings.h"

#include "base/EditorBinding.h"

#include <QImage>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <stop_token>

// The previews of the look gallery: every look at full strength on one frame. A run clears the
// previews and the failure, awaits the frame, renders the ten looks on the pool and adopts the
// whole map at once. A new refresh or the object's destruction cancels the run in flight, which then
// changes nothing here.
class LookGalleryRun final : public QObject {
    Q_OBJECT
public:
    using Images = QMap<VideoLook, QImage>;
    // Fails with a sentence (UserFacingError).
    using LoadFrame = std::function<QCoro::Task<QImage>()>;

    static inline const QString noFrameSource
        = QStringLiteral("Open this panel with a loaded video to see frame previews.");

    // An empty `loadFrame` means there is no frame source. No run starts before start().
    explicit LookGalleryRun(LoadFrame loadFrame, QObject* parent = nullptr);
    ~LookGalleryRun() override;

    const Images& images() const { return m_images; }
    const std::optional<QString>& failure() const { return m_failure; }
    QUuid refreshID() const { return m_refresh; }
    bool loading() const { return m_loading; }
    bool hasFrameSource() const { return bool(m_loadFrame); }
    // The refresh button's state: off while a run is under way or without a frame source.
    bool canRefresh() const { return !m_loading && hasFrameSource(); }

    // The first run, once the gallery is on screen; later calls do nothing.
    void start();
    // A new refresh id and a new run in place of the one under way.
    void refresh();

    // Each look at amount 1, switched on, applied at the frame's size; a look that gives no image
    // is left out. The stop is tested before each look; a stop gives an empty map.
    static Images render(const QImage& frame, std::stop_token stop);

    // Choosing a look: the preset first, the intensity and switch kept, then the switch on; two writes.
    static void choose(const EditorBinding<VideoLookSettings>& settings, VideoLook look);

signals:
    void changed();

private:
    static QCoro::Task<void> run(QPointer<LookGalleryRun> self, LoadFrame loadFrame, std::stop_token stop);
    void begin();

    LoadFrame m_loadFrame;
    Images m_images;
    std::optional<QString> m_failure;
    QUuid m_refresh = QUuid::createUuid();
    bool m_loading = true;
    bool m_started = false;
    std::stop_source m_stop;
};
