#pragma once

#include "render/planner/VideoAudioRenderSegment.h"

#include <QList>

#include <memory>
#include <mutex>
#include <vector>

class MediaEncodedAudio;

// The soundtracks that one export run has encoded: outputs with the same audio segments, length
// and master gain take one stream, encoded once, and carry the same packets. Thread safe.
class VideoEncodedSoundtracks {
public:
    // The stream made for this soundtrack before, else a new one mixed from the segments (as
    // VideoPCMBlockMixer mixes them, limited to -1 … 1) and encoded with the export's audio
    // settings. Throws what the mixer throws for segments it cannot open; none when the AAC
    // encoder cannot be opened.
    std::shared_ptr<MediaEncodedAudio> soundtrack(const QList<VideoAudioRenderSegment>& segments, double duration,
                                                  double masterGain);
    // Stops every stream made here and lets them go: once the files that took them are gone too,
    // their packets are freed. Later calls of soundtrack() encode anew.
    void stop();
    // A stream of its own, for one file.
    static std::shared_ptr<MediaEncodedAudio> encode(const QList<VideoAudioRenderSegment>& segments, double duration,
                                                     double masterGain);

private:
    struct Soundtrack {
        QList<VideoAudioRenderSegment> segments;
        double duration = 0;
        double masterGain = 1;
        std::shared_ptr<MediaEncodedAudio> stream;
    };
    std::mutex m_lock;
    std::vector<Soundtrack> m_made;
};
