/*
 * Holds the state shared by players: sound settings, time observers and the frame on show. A sound
 * setter stores the new value before it calls audioSettingsChanged(), so an override can read it
 * through the getters. Timers, reportTime() and the queued reportTimeLater() reach observers
 * through report(), by token and not by pointer. The timers run only between
 * setObserverTimersRunning(true) and the next false.
 */
#include "MediaPlayer.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <cmath>

MediaPlayer::MediaPlayer(QObject* parent) : QObject(parent) {}

MediaPlayer::~MediaPlayer() = default;

void MediaPlayer::setVolume(float volume)
{
    if (volume == m_volume)
        return;
    m_volume = volume;
    audioSettingsChanged();
}

void MediaPlayer::setMuted(bool muted)
{
    if (muted == m_muted)
        return;
    m_muted = muted;
    audioSettingsChanged();
}

void MediaPlayer::setAudioOutputDeviceID(std::optional<QString> id)
{
    if (id == m_audioOutputDeviceID)
        return;
    m_audioOutputDeviceID = std::move(id);
    audioSettingsChanged();
}

MediaPlayer::ObserverToken MediaPlayer::addPeriodicTimeObserver(MediaTime interval, TimeObserver observer)
{
    const ObserverToken token = m_nextToken++;
    auto* timer = new QTimer(this);
    timer->setTimerType(Qt::PreciseTimer);
    // Whole milliseconds, at least 1: an interval of 1/60 s is 16.67 and becomes 17. A zero
    // interval would fire on every pass of the event loop.
    timer->setInterval(std::max(1, int(std::lround(interval.seconds() * 1000))));
    connect(timer, &QTimer::timeout, this, [this, token] { report(token); });
    m_observers.insert(token, {std::move(observer), timer});
    if (m_timersRunning)
        timer->start();
    return token;
}

void MediaPlayer::removeTimeObserver(ObserverToken token)
{
    const auto found = m_observers.find(token);
    if (found == m_observers.end())
        return;
    delete found->timer;
    m_observers.erase(found);
}

void MediaPlayer::report(ObserverToken token)
{
    // Looked up again for each call: an observer may remove itself or another.
    const auto found = m_observers.constFind(token);
    if (found == m_observers.cend())
        return;
    // A copy, because a callback that removes its own token erases the map entry while it runs.
    const TimeObserver callback = found->callback;
    callback(currentTime());
}

void MediaPlayer::reportTime()
{
    // keys() is a list of its own, so callbacks may add or remove observers during the loop.
    for (const ObserverToken token : m_observers.keys())
        report(token);
}

void MediaPlayer::reportTimeLater()
{
    QMetaObject::invokeMethod(this, &MediaPlayer::reportTime, Qt::QueuedConnection);
}

void MediaPlayer::setObserverTimersRunning(bool running)
{
    if (running == m_timersRunning)
        return;
    m_timersRunning = running;
    for (const Observer& observer : std::as_const(m_observers)) {
        if (running)
            observer.timer->start();
        else
            observer.timer->stop();
    }
}

void MediaPlayer::showVideoFrame(MediaCompositedFrame frame)
{
    m_videoFrame = std::move(frame);
    emit videoFrameChanged();
}

void MediaPlayer::complete(SeekCompletion completion, bool finished)
{
    if (!completion)
        return;
    // Posted to the application object, not the player, so a completion queued by a player's
    // destructor still runs.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [completion = std::move(completion), finished] { completion(finished); },
        Qt::QueuedConnection);
}
