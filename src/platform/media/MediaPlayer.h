#pragma once

#include "MediaAssetReader.h"
#include "MediaPlayerItem.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QTimer;

// A player of one item, the interface every editor preview uses; the real player and the fake of
// the tests implement it. GUI thread. Times are media times (1/60000 s); host times are seconds
// of the player's MediaHostClock.
//
// - setRate(r, t, T): from host time T on the item time is t + (h − T) × r (t absent: the current
//   time; T absent: now; a T already past counts from T). pause() is setRate(0).
// - seek: the completion runs exactly once, queued on the GUI thread and never inside seek():
//   true once the frame at the target (within the tolerances) is composed; false when a later seek
//   interrupts it, when the item is replaced, when the player is destroyed, and without an item.
// - Periodic time observers run on the GUI thread every interval of wall time while the rate is
//   not 0, and once after each completed seek and each change of rate. A removed token, or one of
//   a destroyed player, never reports again.
// - The composed frame on show is a shared 8-bit BGRA buffer, announced by videoFrameChanged.
class MediaPlayer : public QObject {
    Q_OBJECT
public:
    using SeekCompletion = std::function<void(bool finished)>;
    using TimeObserver = std::function<void(MediaTime)>;
    using ObserverToken = quint64;

    explicit MediaPlayer(QObject* parent = nullptr);
    ~MediaPlayer() override;

    virtual std::shared_ptr<MediaPlayerItem> currentItem() const = 0;
    virtual void replaceCurrentItem(std::shared_ptr<MediaPlayerItem> item) = 0;

    virtual float rate() const = 0;
    virtual void setRate(float rate, std::optional<MediaTime> itemTime = std::nullopt,
                         std::optional<double> hostTime = std::nullopt) = 0;
    void pause() { setRate(0); }
    virtual void seek(MediaTime time, MediaTime toleranceBefore, MediaTime toleranceAfter,
                      SeekCompletion completion) = 0;
    void seek(MediaTime time, SeekCompletion completion) { seek(time, {}, {}, std::move(completion)); }
    virtual MediaTime currentTime() const = 0;

    float volume() const { return m_volume; }
    void setVolume(float volume);
    bool isMuted() const { return m_muted; }
    void setMuted(bool muted);
    // The sound output by MediaAudioOutput id; none for the system's default.
    std::optional<QString> audioOutputDeviceID() const { return m_audioOutputDeviceID; }
    void setAudioOutputDeviceID(std::optional<QString> id);

    ObserverToken addPeriodicTimeObserver(MediaTime interval, TimeObserver observer);
    void removeTimeObserver(ObserverToken token);

    // The composed frame on show; null before the first and without an item.
    const MediaCompositedFrame& videoFrame() const { return m_videoFrame; }

signals:
    void videoFrameChanged();

protected:
    // A change of volume, muting or output device.
    virtual void audioSettingsChanged() {}

    // Calls every time observer with currentTime(), now or queued.
    void reportTime();
    void reportTimeLater();
    // Runs the observers' interval timers while the player moves.
    void setObserverTimersRunning(bool running);
    void showVideoFrame(MediaCompositedFrame frame);
    // Runs a completion on the GUI thread after the current call, whatever becomes of the player.
    static void complete(SeekCompletion completion, bool finished);

private:
    struct Observer {
        TimeObserver callback;
        QTimer* timer = nullptr;
    };
    void report(ObserverToken token);

    float m_volume = 1;
    bool m_muted = false;
    std::optional<QString> m_audioOutputDeviceID;
    QMap<ObserverToken, Observer> m_observers;
    ObserverToken m_nextToken = 1;
    bool m_timersRunning = false;
    MediaCompositedFrame m_videoFrame;
};
