#pragma once

#include "model/REDRawSettings.h"

#include "base/LruCache.h"

#include <QImage>
#include <QObject>
#include <QPromise>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <deque>
#include <memory>
#include <optional>
#include <stop_token>

// The small stills of media files on the timeline and in the hook and format conversion screens:
// one process-wide maker with a memory cache that decodes one still at a time. Requests take the
// decode turn in arrival order, cache hits included, so a request queued behind the decode of the
// same still finds it in the cache. Used on the GUI thread; decoding runs on the thread pool.
class TimelineThumbnail final : public QObject {
    Q_OBJECT
public:
    static constexpr int maximumEdge = 160;
    static constexpr qsizetype countLimit = 180;
    static constexpr qint64 costLimit = 8388608;
    static constexpr qint64 entryCost = 102400; // a 160 × 160 still of four bytes a pixel

    // A maker of its own (tests); the application uses shared().
    TimelineThumbnail();
    static TimelineThumbnail& shared();

    // The still of the file at `at` seconds, at most `edge` pixels on its longer side; null when the
    // time is not finite, the request was stopped, or the file gives no still. R3D clips are
    // developed with `raw` (the default settings when none are given). A movie still may be any
    // frame within half a second of the time unless `exact` asks for the time's own frame.
    QCoro::Task<QImage> image(QUrl url, double at, std::optional<REDRawSettings> raw, std::stop_token stop = {},
                              int edge = maximumEdge, bool exact = false);
    // shared().image(...).
    static QCoro::Task<QImage> load(QUrl url, double at, std::optional<REDRawSettings> raw,
                                    std::stop_token stop = {}, int edge = maximumEdge);
    // shared().image(...) of the time's own frame, for stills that name one time.
    static QCoro::Task<QImage> loadExact(QUrl url, double at, std::optional<REDRawSettings> raw,
                                         std::stop_token stop = {}, int edge = maximumEdge);

    // Base64 of the compact JSON of the settings with sorted keys ("null" without settings); empty
    // when they cannot be encoded.
    static QString rawKey(const std::optional<REDRawSettings>& raw);
    // The cache key: path, tenth-second index, modification time, size and rawKey joined by ":",
    // then the edge when it is not the timeline's 160. File attributes that cannot be read count
    // as 0.0 and 0. An exact still adds its time on the 1/600 s grid ("@" and the tick count).
    static QString cacheKey(const QString& path, double at, const std::optional<REDRawSettings>& raw,
                            int edge = maximumEdge, bool exact = false);
    // A still's cost in the cache: edge × edge pixels of four bytes.
    static qint64 cost(int edge) { return qint64(edge) * edge * 4; }

    // Decodes started since the maker was made (for tests).
    qint64 decodes() const { return m_decodes; }

private:
    QCoro::Task<> acquire();
    void release();
    QCoro::Task<QImage> decodeRED(QUrl url, double at, REDRawSettings raw, std::stop_token stop, int edge);
    QCoro::Task<QImage> decodeMovie(QString path, double at, std::stop_token stop, int edge, bool exact);

    LruCache<QString, QImage> m_cache{countLimit, costLimit};
    bool m_busy = false;
    std::deque<std::shared_ptr<QPromise<void>>> m_waiting;
    qint64 m_decodes = 0;
};
