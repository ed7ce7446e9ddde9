#pragma once

#include "MediaAudioRing.h"
#include "MediaHostClock.h"
#include "MediaPlayer.h"

#include <QTimer>

#include <future>
#include <memory>
#include <mutex>
#include <vector>

class MediaAudioSink;

// The real player: composes its item's frames with the item's compositor and plays its sound on a
// sound output, on the host clock.
//
// Each start position (an item, a seek, a start at another time, a new video composition while
// playing) begins a new run: a MediaAssetReader over the rest of the item, whose decoders and
// compositor read a few frames ahead on their own threads while a pump thread hands the frames
// over; a generation counter drops the frames of a superseded run. Each run decodes through the
// item's frame broker at its size limit (MediaPlayerItem::setSourceDecoding), as set when it starts. Playback never waits: a frame
// whose time has passed before it arrives is dropped and counted, and a run that has fallen behind
// sends its reader past the frames that would come late (counted as dropped too), a little further
// ahead of the clock each time frames still come late. At the end at a positive rate
// the time stays at the duration, the rate becomes 0 and the item's `ended` fires once.
//
// Sound (unmuted players only): the item's audio tracks mixed with its audio mix at 48 kHz stereo
// float, sped up with the pitch kept at rates other than 1, through a ring to a QAudioSink on the
// chosen output (the default one when the id is unknown). Without any output, or when the sink
// fails, the player plays silently. Destruction stops every thread.
class MediaPreviewPlayer final : public MediaPlayer {
    Q_OBJECT
public:
    explicit MediaPreviewPlayer(std::shared_ptr<MediaHostClock> clock = MediaHostClock::system(),
                                QObject* parent = nullptr);
    ~MediaPreviewPlayer() override;

    std::shared_ptr<MediaPlayerItem> currentItem() const override { return m_item; }
    void replaceCurrentItem(std::shared_ptr<MediaPlayerItem> item) override;
    float rate() const override { return m_rate; }
    void setRate(float rate, std::optional<MediaTime> itemTime = std::nullopt,
                 std::optional<double> hostTime = std::nullopt) override;
    using MediaPlayer::seek;
    void seek(MediaTime time, MediaTime toleranceBefore, MediaTime toleranceAfter, SeekCompletion completion) override;
    MediaTime currentTime() const override;

    // Frames shown and frames dropped since the player was made.
    qint64 presentedFrames() const { return m_presented; }
    qint64 droppedFrames() const { return m_dropped; }
    // The id of the output the sound plays on; none while no sink is open.
    std::optional<QString> openAudioOutputID() const;

protected:
    void audioSettingsChanged() override;

private:
    struct VideoRun;
    struct AudioRun;
    struct Anchor {
        MediaTime itemTime;
        double hostTime = 0;
        float rate = 0; // 0 while paused or holding for a seek
    };

    bool hasVideo() const;
    void setAnchor(Anchor anchor);
    Anchor anchor() const;
    // Item seconds at a host time, unclamped.
    double itemSecondsAt(const Anchor& anchor, double hostTime) const;
    MediaTime clamped(MediaTime time) const;

    void startVideoRun(MediaTime from, bool hold);
    // Stops the run, and waits for it and for the runs retired before.
    void stopVideoRun();
    // Stops the run without waiting: it ends on a thread of its own (its decoders told to stop
    // now), so that the next run starts at once.
    void retireVideoRun();
    void startAudioRun(MediaTime from);
    void stopAudioRun();
    void stopRuns();
    void restartAudio();
    void updateAudioOutput();
    void videoCompositionChanged();
    // Ends the held state after the first frame of a run: the clock runs on from the target.
    void resume(MediaTime from);
    void present();
    void presentEnd();
    void fail(quint64 generation, const QString& sentence);
    void interruptSeek();
    void updateTimers();

    std::shared_ptr<MediaHostClock> m_clock;
    std::shared_ptr<MediaPlayerItem> m_item;
    QList<QMetaObject::Connection> m_itemConnections;
    float m_rate = 0;

    mutable std::mutex m_anchorMutex; // the anchor is read by the sound thread
    Anchor m_anchor;

    quint64 m_generation = 0;
    std::unique_ptr<VideoRun> m_video;
    std::vector<std::future<void>> m_retiring; // runs ending on their own threads
    bool m_holding = false;     // the clock waits for the first frame of the run
    bool m_staleFrames = false; // the frames at hand predate the video composition
    struct PendingSeek {
        SeekCompletion completion;
    };
    std::optional<PendingSeek> m_seek;
    qint64 m_presented = 0;
    qint64 m_dropped = 0;
    QTimer m_tick;

    std::shared_ptr<MediaAudioRing> m_ring;
    std::unique_ptr<MediaAudioSink> m_sink;
    std::unique_ptr<AudioRun> m_audio;
};
