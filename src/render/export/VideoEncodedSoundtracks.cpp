/*
 * Shares AAC streams between outputs of equal soundtrack, length and gain. A request searches the
 * streams already made and starts a new one only if none matches. One mutex guards that list,
 * which stop() empties.
 */
#include "VideoEncodedSoundtracks.h"

#include "VideoEncodeJob.h"

#include "render/audio/VideoPCMBlockMixer.h"

#include "platform/media/MediaEncodedAudio.h"

#include <algorithm>

std::shared_ptr<MediaEncodedAudio> VideoEncodedSoundtracks::soundtrack(const QList<VideoAudioRenderSegment>& segments,
                                                                       double duration, double masterGain)
{
    std::lock_guard guard(m_lock);
    const auto same = std::find_if(m_made.cbegin(), m_made.cend(), [&](const Soundtrack& made) {
        return made.segments == segments && made.duration == duration && made.masterGain == masterGain;
    });
    if (same != m_made.cend())
        return same->stream;
    // The lock is held during this call, so a second caller with the same soundtrack waits and
    // then finds the stream. A null stream is not stored: the next call tries again, and stop()
    // can dereference each entry.
    std::shared_ptr<MediaEncodedAudio> stream = encode(segments, duration, masterGain);
    if (stream)
        m_made.push_back({segments, duration, masterGain, stream});
    return stream;
}

void VideoEncodedSoundtracks::stop()
{
    // Swapping the list out lets the streams be stopped without holding the lock.
    std::vector<Soundtrack> made;
    {
        std::lock_guard guard(m_lock);
        made.swap(m_made);
    }
    for (const Soundtrack& soundtrack : made)
        soundtrack.stream->stop();
}

std::shared_ptr<MediaEncodedAudio> VideoEncodedSoundtracks::encode(const QList<VideoAudioRenderSegment>& segments,
                                                                   double duration, double masterGain)
{
    // The callback shares ownership of the mixer, which must outlive this function.
    auto mixer = std::make_shared<VideoPCMBlockMixer>(segments, duration, true, masterGain);
    return MediaEncodedAudio::start(VideoEncodeJob::audioSettings(),
                                    [mixer](const std::function<bool()>& stopped) { return mixer->nextSample(stopped); });
}
