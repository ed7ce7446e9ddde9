#pragma once

#include "platform/media/MediaPlayer.h"

#include <coroutine>

// Awaits one seek of a player with no tolerance; the player runs the completion exactly once, on a
// later turn. Answers whether the seek finished.
class VideoSeekCompletion {
public:
    VideoSeekCompletion(MediaPlayer& player, MediaTime time) : m_player(player), m_time(time) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        m_player.seek(m_time, {}, {}, [this, waiting](bool finished) {
            m_finished = finished;
            waiting.resume();
        });
    }
    bool await_resume() const noexcept { return m_finished; }

private:
    MediaPlayer& m_player;
    MediaTime m_time;
    bool m_finished = false;
};
