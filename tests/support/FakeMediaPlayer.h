#pragma once

#include "platform/media/MediaPlayer.h"

#include <QList>

#include <optional>

// A player that does nothing by itself, for the tests of its callers: seeks wait until the test
// releases them, time moves and reports when the test says so, and the test sets the item's
// status and ends it. Completions keep the player's contract: queued, exactly once.
class FakeMediaPlayer final : public MediaPlayer {
public:
    struct Seek {
        MediaTime time;
        MediaTime toleranceBefore;
        MediaTime toleranceAfter;
    };
    struct RateCall {
        float rate = 0;
        std::optional<MediaTime> itemTime;
        std::optional<double> hostTime;
    };

    using MediaPlayer::MediaPlayer;
    ~FakeMediaPlayer() override { interrupt(); }

    std::shared_ptr<MediaPlayerItem> currentItem() const override { return m_item; }
    void replaceCurrentItem(std::shared_ptr<MediaPlayerItem> item) override
    {
        interrupt();
        m_item = std::move(item);
        m_time = {};
    }
    float rate() const override { return m_rate; }
    void setRate(float rate, std::optional<MediaTime> itemTime = std::nullopt,
                 std::optional<double> hostTime = std::nullopt) override
    {
        m_rateCalls.append({rate, itemTime, hostTime});
        if (itemTime)
            m_time = *itemTime;
        m_rate = rate;
    }
    using MediaPlayer::seek;
    void seek(MediaTime time, MediaTime toleranceBefore, MediaTime toleranceAfter, SeekCompletion completion) override
    {
        m_seeks.append({time, toleranceBefore, toleranceAfter});
        if (!m_item) {
            complete(std::move(completion), false);
            return;
        }
        interrupt();
        m_pending = std::move(completion);
        m_pendingTime = time;
    }
    MediaTime currentTime() const override { return m_time; }

    // Every seek and rate call made, in order.
    const QList<Seek>& seeks() const { return m_seeks; }
    const QList<RateCall>& rateCalls() const { return m_rateCalls; }
    bool hasPendingSeek() const { return bool(m_pending); }

    // Completes the seek in flight (queued); a finished seek moves the time to its target.
    void releaseSeek(bool finished = true)
    {
        if (!m_pending)
            return;
        if (finished)
            m_time = m_pendingTime;
        complete(std::move(m_pending), finished);
        m_pending = nullptr;
    }
    void setCurrentTime(MediaTime time) { m_time = time; }
    // Moves the time by `seconds` of host time at the current rate and reports it to the observers.
    void advance(double seconds)
    {
        m_time = MediaTime{m_time.value + qint64(std::llround(seconds * m_rate * MediaTime::timescale))};
        reportTime();
    }
    using MediaPlayer::reportTime;
    void setItemStatus(MediaPlayerItem::Status status, const QString& error = {})
    {
        if (m_item)
            m_item->reportStatus(status, error);
    }
    void finishItem()
    {
        if (m_item)
            emit m_item->ended();
    }
    void show(MediaCompositedFrame frame) { showVideoFrame(std::move(frame)); }

private:
    void interrupt()
    {
        if (m_pending)
            complete(std::move(m_pending), false);
        m_pending = nullptr;
    }

    std::shared_ptr<MediaPlayerItem> m_item;
    float m_rate = 0;
    MediaTime m_time;
    QList<Seek> m_seeks;
    QList<RateCall> m_rateCalls;
    SeekCompletion m_pending;
    MediaTime m_pendingTime;
};
