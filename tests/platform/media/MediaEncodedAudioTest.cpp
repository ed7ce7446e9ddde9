#include "support/MediaFixtures.h"

#include "platform/media/MediaEncodedAudio.h"
#include "platform/media/MediaError.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Polls `done` until it holds; false after `limit` (only there to end a hang).
bool within(std::chrono::seconds limit, const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Waits up to a minute for the stream to leave encoding.
MediaEncodedAudio::Status ended(const MediaEncodedAudio& stream)
{
    within(60s, [&] { return stream.status().state != MediaEncodedAudio::State::encoding; });
    return stream.status();
}

} // namespace

// What reaches the files: the source's own error, the encoder's refusal of a block in the wrong
// channel count (no error of the source), and the packets made before either.
TEST(MediaEncodedAudio, AStreamFailsWithWhatStoppedIt)
{
    for (const bool throws : {true, false}) {
        SCOPED_TRACE(throws);
        int calls = 0;
        const auto stream = MediaEncodedAudio::start({}, [&](const auto&) -> std::optional<MediaAudioBuffer> {
            if (++calls == 4) {
                if (throws)
                    throw MediaError(QStringLiteral("The audio file could not be read."));
                return MediaAudioBuffer{0, 1, MediaFixtures::tone(4096, 1)};
            }
            return MediaAudioBuffer{0, 2, MediaFixtures::tone(4096, 2)};
        });
        ASSERT_TRUE(stream);
        const MediaEncodedAudio::Status status = ended(*stream);
        EXPECT_EQ(status.state, MediaEncodedAudio::State::failed);
        EXPECT_GE(status.packets, 9); // three blocks of four frames, less the encoder's delay
        AVPacket* first = stream->packet(0);
        EXPECT_TRUE(first);
        av_packet_free(&first);
        EXPECT_FALSE(stream->packet(status.packets + 100));
        if (!throws) {
            EXPECT_FALSE(status.failure);
            continue;
        }
        ASSERT_TRUE(status.failure);
        try {
            std::rethrow_exception(status.failure);
        } catch (const MediaError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("The audio file could not be read."));
        }
    }
}

// Letting go of a stream whose source never ends stops its thread within the bound, and the source
// is not asked for another block after that.
TEST(MediaEncodedAudio, LettingGoStopsAnEndlessSource)
{
    const auto calls = std::make_shared<std::atomic<int>>(0);
    auto stream = MediaEncodedAudio::start({}, [calls](const auto&) {
        ++*calls;
        return std::optional<MediaAudioBuffer>(MediaAudioBuffer{0, 2, std::vector<float>(2 * 1024, 0.0f)});
    });
    ASSERT_TRUE(stream);
    ASSERT_TRUE(within(60s, [&] { return stream->status().packets >= 50; }));

    // Let go on a thread of its own, which keeps all it uses, so that a stream that does not stop
    // fails here instead of hanging the test.
    std::promise<void> letGo;
    std::future<void> released = letGo.get_future();
    std::thread releasing([stream = std::move(stream), letGo = std::move(letGo)]() mutable {
        stream.reset();
        letGo.set_value();
    });
    if (released.wait_for(60s) != std::future_status::ready) {
        releasing.detach();
        FAIL() << "the stream went on encoding for a minute after it was let go";
    }
    releasing.join();
    const int asked = *calls;
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(*calls, asked);
}

// A stop ends the encoding of a stream that is still held: it fails with no error of its own, and
// the packets made before it stay readable.
TEST(MediaEncodedAudio, AStopEndsTheEncodingOfAHeldStream)
{
    const auto stream = MediaEncodedAudio::start({}, [](const auto&) {
        return std::optional<MediaAudioBuffer>(MediaAudioBuffer{0, 2, std::vector<float>(2 * 1024, 0.0f)});
    });
    ASSERT_TRUE(stream);
    while (stream->status().packets < 50)
        std::this_thread::sleep_for(1ms);
    stream->stop();
    const MediaEncodedAudio::Status status = ended(*stream);
    EXPECT_EQ(status.state, MediaEncodedAudio::State::failed);
    EXPECT_FALSE(status.failure);
    EXPECT_EQ(stream->status().packets, status.packets);
    AVPacket* first = stream->packet(0);
    EXPECT_TRUE(first);
    av_packet_free(&first);
}
