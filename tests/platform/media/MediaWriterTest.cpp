/*
 * Writes short movies with MediaWriter into temporary folders and reads them back with FFmpeg and
 * the platform's own readers, so the checks rest on the finished file as well as on the writer's
 * answers. Larger movies go through writeExport, where two Feeder objects push pictures and sound
 * from separate queues; the calling thread waits for both before it ends the session and finishes
 * the writer. Later tests drive the writer directly to reach its other ends: cancelled, failed, or
 * destroyed while still writing. Media times count 60000 units to the second, so a picture at 30
 * frames per second lasts 2000, while audio positions count sample frames at 48000 per second.
 */
#include "support/MediaFixtures.h"

#include "base/SerialQueue.h"
#include "platform/media/MediaAsset.h"
#include "platform/media/MediaAudioReader.h"
#include "platform/media/MediaEncodedAudio.h"
#include "platform/media/MediaVideoReader.h"
#include "platform/media/MediaWriter.h"
#include "platform/media/VideoRenderContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace MediaFixtures;
using namespace std::chrono_literals;

namespace {

// Given to the YUV buffers the tests append; the first export test expects the same four values in
// the file's video stream.
const MediaColorTags bt709{MediaColorMatrix::bt709, MediaColorRange::video, MediaColorPrimaries::bt709,
                           MediaColorTransfer::bt709};

// The bit rate grows with the picture area: 720 x 1280 gives 921600 * 30 * 0.14 = 3870720 bits per
// second, and 64 x 64 gives 17203 after the cut to int. The key frame interval of 60 is the limit
// the export test measures.
MediaVideoTrackSettings exportVideo(int width, int height)
{
    MediaVideoTrackSettings settings;
    settings.width = width;
    settings.height = height;
    settings.frameRate = 30;
    settings.averageBitRate = int(double(width) * height * 30 * 0.14);
    settings.maxKeyFrameInterval = 60;
    settings.preset = QStringLiteral("veryfast");
    return settings;
}

// Waits for `future` at most a minute; false when it did not arrive.
template <typename T>
bool arrives(std::future<T>& future)
{
    // Waiting does not take the value out, so the caller can still call get() afterwards.
    return future.wait_for(60s) == std::future_status::ready;
}

// Finishes the writer and waits for its report.
MediaWriter::Status finishAndWait(MediaWriter& writer)
{
    // The callback holds this local promise by reference, which is why the wait comes before the
    // return. A timeout is recorded with EXPECT because the ASSERT macros only work in functions
    // that return void.
    std::promise<void> done;
    auto finished = done.get_future();
    writer.finishWriting([&done] { done.set_value(); });
    EXPECT_TRUE(arrives(finished));
    return writer.status();
}

// Feeds an input from its own serial queue until `produce` answers false, then marks it finished.
struct Feeder {
    SerialQueue queue;
    std::promise<void> done;
    bool finished = false; // touched only on the queue

    explicit Feeder(const QString& label) : queue(label) {}

    // The input calls the block whenever it wants data, and the block keeps producing until the
    // input is full or `produce` answers false. When the input is full the block simply returns
    // and goes on at the next call, so `produce` has to keep its own place between calls.
    void run(const std::shared_ptr<MediaWriterInput>& input, std::function<bool()> produce)
    {
        input->requestMediaDataWhenReady(queue, [this, input, produce = std::move(produce)] {
            // A call that comes after the end must do nothing: a second set_value on the same
            // promise would throw.
            if (finished)
                return;
            while (input->isReadyForMoreMediaData()) {
                if (!produce()) {
                    finished = true;
                    // The input is marked before the promise is set, because the waiting thread
                    // goes straight on to end the session once it wakes.
                    input->markAsFinished();
                    done.set_value();
                    return;
                }
            }
        });
    }
};

// Tone blocks of the given lengths, one after the other from frame 0, as an encoded stream.
std::shared_ptr<MediaEncodedAudio> encodedTone(const std::vector<qint64>& blocks)
{
    // The counters live behind shared pointers because the lambda outlives this function and, not
    // being mutable, could not change plain copies. The block lengths are copied into it for the
    // same reason.
    auto block = std::make_shared<size_t>(0);
    auto position = std::make_shared<qint64>(0);
    return MediaEncodedAudio::start({}, [=](const auto&) -> std::optional<MediaAudioBuffer> {
        // An empty optional ends the stream. For lengths 4096 and 1808 the calls give frames 0 to
        // 4095, then 4096 to 5903, then nothing.
        if (*block == blocks.size())
            return std::nullopt;
        // The buffer takes the start position before the next line moves it past this block.
        MediaAudioBuffer samples{*position, 2, tone(blocks[*block], 2)};
        *position += blocks[(*block)++];
        return samples;
    });
}

// Writes an export: `frames` YUV pictures from a render context and audio blocks of the given
// lengths (or the packets of `encoded`), each input fed from its own thread.
void writeExport(const QString& path, QSize size, int frames, const std::vector<qint64>& blocks, int threads = 0,
                 std::shared_ptr<const MediaEncodedAudio> encoded = nullptr)
{
    // The order matters: inputs are added before startWriting, and the session starts before the
    // first append.
    MediaWriter writer(path, MediaFileType::mpeg4);
    MediaVideoTrackSettings settings = exportVideo(size.width(), size.height());
    settings.encoderThreads = threads;
    const auto video = MediaWriterInput::video(settings);
    ASSERT_TRUE(writer.canAdd(*video));
    writer.add(video);
    // Stays null when there are neither blocks nor an encoded stream, and the file then gets a
    // video track only. If both are given, the encoded stream wins and the blocks are ignored.
    std::shared_ptr<MediaWriterInput> audio;
    if (encoded || !blocks.empty()) {
        audio = encoded ? MediaWriterInput::encodedAudio(encoded) : MediaWriterInput::audio({});
        ASSERT_TRUE(writer.canAdd(*audio));
        writer.add(audio);
    }
    ASSERT_TRUE(writer.startWriting()) << writer.error().toStdString();
    writer.startSession({});

    VideoRenderContext context(size, MediaPixelFormat::yuv420p, bt709);
    Feeder pictures(QStringLiteral("com.vellumtide.encode.video"));
    int frame = 0;
    // Draws one picture per call. `frame` is changed only by this block, so it needs no lock.
    pictures.run(video, [&] {
        if (frame == frames)
            return false;
        MediaPixelBuffer buffer = context.newPixelBuffer();
        for (int plane = 0; plane < 3; ++plane) {
            // Chroma planes of 4:2:0 have half the rows, rounded up so that an odd height keeps
            // its last chroma row.
            const int rows = plane == 0 ? size.height() : (size.height() + 1) / 2;
            // Each row is filled over its full stride, padding included. Luma is a vertical ramp
            // that moves by four rows per frame and wraps within 16 to 235, the video range: row
            // 100 of frame 30 gives (100 + 120) % 220 = 0, so 16. Chroma at 128 is neutral grey.
            for (int y = 0; y < rows; ++y)
                std::fill_n(buffer.mutablePlane(plane) + qptrdiff(y) * buffer.bytesPerLine(plane),
                            buffer.bytesPerLine(plane), uchar(plane == 0 ? 16 + (y + 4 * frame) % 220 : 128));
        }
        // Frame 0 is at 0, frame 1 at 2000 and frame 89 at 178000, which is 2000 short of three
        // seconds.
        EXPECT_TRUE(video->append(buffer, MediaTime{frame * 2000}));
        ++frame;
        return true;
    });
    // Built only when there is an audio input, so a silent export has no second queue to wait for.
    std::optional<Feeder> sound;
    size_t block = 0;
    qint64 position = 0;
    qsizetype packet = 0;
    if (encoded) {
        sound.emplace(QStringLiteral("com.vellumtide.encode.audio"));
        sound->run(audio, [&] {
            // Packet count and state come from one status value. Packets in that count are
            // appended before the state is looked at, so those still waiting when the encoding
            // ends are not dropped.
            const MediaEncodedAudio::Status status = encoded->status();
            if (packet < status.packets) {
                EXPECT_TRUE(audio->appendEncoded(packet++));
                return true;
            }
            if (status.state != MediaEncodedAudio::State::encoding)
                return false;
            // The stream has no new packet yet but is still encoding. Answering true keeps the
            // feeder's loop going, and the short sleep stops it from spinning at full speed.
            std::this_thread::sleep_for(1ms);
            return true;
        });
    } else if (audio) {
        sound.emplace(QStringLiteral("com.vellumtide.encode.audio"));
        sound->run(audio, [&] {
            if (block == blocks.size())
                return false;
            MediaAudioBuffer samples{position, 2, tone(blocks[block], 2)};
            EXPECT_TRUE(audio->append(samples));
            // The position moves by the block just appended, so the next one starts exactly where
            // it ended.
            position += blocks[block++];
            return true;
        });
    }
    // Taking the future after the feeder has started is fine, since a promise keeps its result
    // even if it was set first.
    auto picturesDone = pictures.done.get_future();
    ASSERT_TRUE(arrives(picturesDone));
    if (sound) {
        auto soundDone = sound->done.get_future();
        ASSERT_TRUE(arrives(soundDone));
    }
    // Both inputs are finished by now. The end is one frame past the last picture's start, which
    // gives that picture its full length: 90 frames end at 180000, or 3 s.
    writer.endSession(MediaTime{frames * 2000});
    ASSERT_EQ(finishAndWait(writer), MediaWriter::Status::completed) << writer.error().toStdString();
}

// Counts sample frames by decoding the first audio track until the reader has no more. A failed
// track selection is recorded without stopping, as a function with a result cannot use ASSERT.
qint64 decodedAudioFrames(const QString& path)
{
    MediaAudioReader reader(path);
    EXPECT_TRUE(reader.selectTrack(0));
    qint64 frames = 0;
    MediaAudioBuffer buffer;
    while (reader.read(buffer))
        frames += buffer.frames();
    return frames;
}

// The audio track's length as the file declares it (its edit list trims the encoder's delay and
// the last frame's padding), and that FFmpeg decodes it from the first appended sample on, the
// last AAC frame whole.
void expectAudioFrames(const QString& path, const StreamPackets& audio, qint64 appended)
{
    // The stream's duration is in its own time base, so it is converted to 48000ths of a second
    // before it is compared with the appended sample frames.
    EXPECT_EQ(av_rescale_q(audio.duration, audio.timeBase, AVRational{1, 48000}), appended);
    // The encoder's delay is one AAC frame of 1024 samples. It is stored ahead of time 0, so that
    // the first appended sample lands on 0.
    EXPECT_EQ(audio.packets.front().pts, -1024);
    // Rounds up to whole AAC frames: 144000 appended frames decode to 141 * 1024 = 144384, and
    // 10000 decode to 10 * 1024 = 10240.
    EXPECT_EQ(decodedAudioFrames(path), (appended + 1023) / 1024 * 1024);
}

// How many of this process's descriptors are open on `path`.
int openDescriptors(const QString& path)
{
    // The entries under /proc/self/fd are links to what each descriptor has open, with absolute
    // targets, so the path has to be absolute too.
    const QString target = QFileInfo(path).absoluteFilePath();
    int count = 0;
    for (const QFileInfo& entry : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files)) {
        if (entry.symLinkTarget() == target)
            ++count;
    }
    return count;
}

} // namespace

TEST(MediaWriter, AnExportFromTwoThreadsCarriesTheExportSettings)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("export.mp4");
    // Three seconds of sound: 35 blocks of 4096 make 143360 frames, and the last block brings the
    // remaining 640. That matches the 90 pictures at 30 per second.
    std::vector<qint64> blocks(35, 4096);
    blocks.push_back(144000 - 35 * 4096);
    writeExport(path, {720, 1280}, 90, blocks);

    const std::vector<StreamPackets> streams = readPackets(path);
    ASSERT_EQ(streams.size(), 2u);
    const StreamPackets& video = streams[0];
    EXPECT_EQ(video.codec, AV_CODEC_ID_H264);
    EXPECT_EQ(video.profile, FF_PROFILE_H264_HIGH);
    EXPECT_EQ(video.format, AV_PIX_FMT_YUV420P);
    EXPECT_EQ(video.primaries, AVCOL_PRI_BT709);
    EXPECT_EQ(video.transfer, AVCOL_TRC_BT709);
    EXPECT_EQ(video.matrix, AVCOL_SPC_BT709);
    EXPECT_EQ(video.range, AVCOL_RANGE_MPEG);
    EXPECT_EQ(video.width, 720);
    EXPECT_EQ(video.height, 1280);
    ASSERT_EQ(video.packets.size(), 90u);
    // Packets come in decoding order, which differs from display order when the encoder reorders
    // pictures. Sorting the timestamps first lets each key packet be turned into its place in
    // display order.
    std::vector<int64_t> keys;
    std::vector<int64_t> order;
    for (const auto& packet : video.packets)
        order.push_back(packet.pts);
    std::sort(order.begin(), order.end());
    for (const auto& packet : video.packets) {
        if (packet.key)
            keys.push_back(std::lower_bound(order.begin(), order.end(), packet.pts) - order.begin());
    }
    std::sort(keys.begin(), keys.end());
    // The frame count closes the list, so the stretch after the last key frame is checked as well.
    // Keys at 0 and 60 would give gaps of 60 and 30, both within the limit.
    keys.push_back(90);
    // The first picture shown must be a key frame.
    ASSERT_EQ(keys.front(), 0);
    for (size_t i = 1; i < keys.size(); ++i)
        EXPECT_LE(keys[i] - keys[i - 1], 60);

    const StreamPackets& audio = streams[1];
    EXPECT_EQ(audio.codec, AV_CODEC_ID_AAC);
    EXPECT_EQ(audio.sampleRate, 48000);
    EXPECT_EQ(audio.channels, 2);
    // Allows 15 percent either way, from 163200 to 220800, since the measured rate of a short
    // stream need not meet its target exactly.
    EXPECT_NEAR(double(audio.bitRate), 192000, 192000 * 0.15);
    expectAudioFrames(path, audio, 144000);

    const MediaAssetInfo info = MediaAsset::probe(path);
    EXPECT_NEAR(info.duration, 3.0, 1e-3);
}

// The encoder writes its options into the stream; they name the frame threads it was given.
TEST(MediaWriter, TheEncoderRunsTheFrameThreadsItIsGiven)
{
    QTemporaryDir folder;
    for (const int threads : {3, 5}) {
        SCOPED_TRACE(threads);
        const QString path = folder.filePath(QStringLiteral("threads-%1.mp4").arg(threads));
        writeExport(path, {320, 240}, 12, {}, threads);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The spaces on both sides make this match the whole option: " threads=3 " is not found
        // inside a longer option name or in "threads=30".
        EXPECT_TRUE(bytes.contains(QStringLiteral(" threads=%1 ").arg(threads).toLatin1()));
    }
}

// Empty block lengths and no encoded stream make writeExport add a video input only.
TEST(MediaWriter, AFileWithoutAnAudioInputHasOneTrack)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("silent.mp4");
    writeExport(path, {64, 64}, 10, {});
    const std::vector<StreamPackets> streams = readPackets(path);
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_EQ(streams[0].type, AVMEDIA_TYPE_VIDEO);
    EXPECT_EQ(streams[0].packets.size(), 10u);
}

// The blocks add up to 10000 frames and the last one is no multiple of 1024, so AAC frame edges do
// not line up with the end of the sound. A gap or overlap between packets would show as a
// timestamp that differs from the previous one plus its duration.
TEST(MediaWriter, UnevenAudioBlocksGiveContinuousTimestamps)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("uneven.mp4");
    writeExport(path, {64, 64}, 7, {4096, 4096, 1808});
    const std::vector<StreamPackets> streams = readPackets(path);
    ASSERT_EQ(streams.size(), 2u);
    const auto& packets = streams[1].packets;
    // 10000 frames need at least ten packets of 1024, as nine hold only 9216.
    ASSERT_GE(packets.size(), 10u);
    for (size_t i = 1; i < packets.size(); ++i)
        EXPECT_EQ(packets[i].pts, packets[i - 1].pts + packets[i - 1].duration) << "packet " << i;
    expectAudioFrames(path, streams[1], 4096 + 4096 + 1808);
}

// Two files carry one encoded stream, the first while it is still being encoded: each has the
// packets, the setup and the length that the track's own encoder gives the same blocks.
TEST(MediaWriter, EncodedAudioIsCarriedAsTheTracksOwnEncoderMakesIt)
{
    QTemporaryDir folder;
    const std::vector<qint64> blocks{4096, 4096, 4096, 1808};
    const QString own = folder.filePath("own.mp4");
    writeExport(own, {64, 64}, 12, blocks);
    // Stream 1 is the audio track because writeExport adds the video first. It is the reference
    // for both files below.
    const StreamPackets expected = readPackets(own).at(1);

    // Started once and shared by both exports, so the second file reads the same packets again
    // from index 0.
    const std::shared_ptr<MediaEncodedAudio> encoded = encodedTone(blocks);
    ASSERT_TRUE(encoded);
    for (const char* name : {"first.mp4", "second.mp4"}) {
        SCOPED_TRACE(name);
        const QString path = folder.filePath(name);
        writeExport(path, {64, 64}, 12, {}, 0, encoded);
        const std::vector<StreamPackets> streams = readPackets(path);
        ASSERT_EQ(streams.size(), 2u);
        const StreamPackets& audio = streams[1];
        EXPECT_EQ(audio.codec, AV_CODEC_ID_AAC);
        EXPECT_EQ(audio.setup, expected.setup);
        EXPECT_EQ(audio.duration, expected.duration);
        ASSERT_EQ(audio.packets.size(), expected.packets.size());
        for (size_t i = 0; i < audio.packets.size(); ++i) {
            const auto& got = audio.packets[i];
            const auto& want = expected.packets[i];
            // The hash compares the packet contents along with the times, so a stream encoded
            // differently but with equal timing would still fail.
            EXPECT_EQ(std::tie(got.pts, got.dts, got.duration, got.hash),
                      std::tie(want.pts, want.dts, want.duration, want.hash))
                << "packet " << i;
        }
        expectAudioFrames(path, audio, 4096 * 3 + 1808);
    }
    // A stream without packets is refused.
    MediaWriter writer(folder.filePath("none.mp4"), MediaFileType::mpeg4);
    EXPECT_FALSE(writer.canAdd(*MediaWriterInput::encodedAudio(nullptr)));
}

// The blank carrier: 30 black BGRA frames at k / 30 s, the session ended at 1 s, fed the way the
// carrier's writer feeds it.
TEST(MediaWriter, ACarrierMovieLastsExactlyItsSessionAndDecodesBlack)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("carrier.mov");
    {
        // The inner scope destroys the writer before the file is read back.
        MediaWriter writer(path, MediaFileType::quickTimeMovie);
        MediaVideoTrackSettings settings{64, 64, 30};
        settings.averageBitRate = 64000;
        const auto input = MediaWriterInput::video(settings);
        ASSERT_TRUE(writer.canAdd(*input));
        writer.add(input);
        ASSERT_TRUE(writer.startWriting());
        writer.startSession({});
        // One buffer serves for the whole movie; only the time changes from one append to the
        // next.
        MediaPixelBuffer black = MediaPixelBuffer::create({64, 64}, MediaPixelFormat::bgra, {});
        for (int y = 0; y < 64; ++y)
            std::fill_n(black.mutablePlane(0) + y * black.bytesPerLine(0), black.bytesPerLine(0), 0);

        SerialQueue queue(QStringLiteral("com.vellumtide.blank-canvas"));
        std::promise<MediaWriter::Status> ended;
        auto status = ended.get_future();
        // Set on every path that ends the feeding, so that `ended` is set once even if the block
        // is called again.
        bool finished = false;
        int count = 0;
        input->requestMediaDataWhenReady(queue, [&] {
            if (finished)
                return;
            // Reports a writer that stopped by itself; otherwise the test would wait out the full
            // minute.
            if (writer.status() != MediaWriter::Status::writing) {
                finished = true;
                ended.set_value(writer.status());
                return;
            }
            while (input->isReadyForMoreMediaData() && count < 30) {
                if (!input->append(black, MediaTime{count * 2000})) {
                    finished = true;
                    writer.cancelWriting();
                    ended.set_value(writer.status());
                    return;
                }
                ++count;
            }
            // The input filled up before the last picture. The next call carries on from `count`.
            if (count != 30)
                return;
            finished = true;
            input->markAsFinished();
            // The last picture starts at 29 * 2000 = 58000, so ending at 60000 gives it the same
            // length as the others and the movie exactly one second.
            writer.endSession(MediaTime{60000});
            writer.finishWriting([&] { ended.set_value(writer.status()); });
        });
        ASSERT_TRUE(arrives(status));
        ASSERT_EQ(status.get(), MediaWriter::Status::completed) << writer.error().toStdString();
    }

    const MediaAssetInfo info = MediaAsset::probe(path);
    EXPECT_DOUBLE_EQ(info.duration, 1.0);
    ASSERT_EQ(info.videoTracks().size(), 1);
    EXPECT_TRUE(info.audioTracks().isEmpty());
    const std::vector<StreamPackets> streams = readPackets(path);
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_EQ(streams[0].packets.size(), 30u);

    MediaVideoReader reader(path);
    for (int k = 0; k < 30; ++k) {
        // A brightness of up to 2 leaves room for rounding when black goes through YUV and lossy
        // coding and back to RGB.
        EXPECT_LE(brightestChannel(reader.frame(MediaTime{k * 2000}).toQImage()), 2) << "frame " << k;
    }
}

// Runs the same steps once with finishWriting and once with cancelWriting, then checks that both
// inputs refuse more data.
TEST(MediaWriter, AppendsAreRefusedOnceTheWritingEndsAndTheReportComesOnce)
{
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "finished");
        QTemporaryDir folder;
        const QString path = folder.filePath("ended.mp4");
        // Atomic because the writer may report from another thread.
        std::atomic<int> reports = 0;
        {
            MediaWriter writer(path, MediaFileType::mpeg4);
            const auto video = MediaWriterInput::video(exportVideo(64, 64));
            const auto audio = MediaWriterInput::audio({});
            writer.add(video);
            writer.add(audio);
            ASSERT_TRUE(writer.startWriting());
            writer.startSession({});
            MediaPixelBuffer picture = MediaPixelBuffer::create({64, 64}, MediaPixelFormat::yuv420p, bt709);
            picture.fillBlack();
            ASSERT_TRUE(video->append(picture, MediaTime{0}));
            ASSERT_TRUE(audio->append(MediaAudioBuffer{0, 2, tone(2048, 2)}));
            if (cancel) {
                writer.cancelWriting();
                EXPECT_EQ(writer.status(), MediaWriter::Status::cancelled);
            } else {
                std::promise<void> done;
                auto finished = done.get_future();
                writer.finishWriting([&] {
                    ++reports;
                    done.set_value();
                });
                ASSERT_TRUE(arrives(finished));
                EXPECT_EQ(writer.status(), MediaWriter::Status::completed);
            }
            EXPECT_FALSE(video->isReadyForMoreMediaData());
            // The times and positions follow on from the first appends (2000 after 0, and frame
            // 2048 after 2048 frames), so the ended writing is what gets them refused, not a gap.
            EXPECT_FALSE(video->append(picture, MediaTime{2000}));
            EXPECT_FALSE(audio->append(MediaAudioBuffer{2048, 2, tone(1024, 2)}));
            // A second finish reports at once without changing the outcome.
            EXPECT_EQ(finishAndWait(writer), cancel ? MediaWriter::Status::cancelled : MediaWriter::Status::completed);
        }
        // Read after the writer is destroyed, so a repeated report during its destruction would be
        // counted too. The cancelled run expects 0 because its only finishWriting call comes from
        // finishAndWait, which has its own callback.
        EXPECT_EQ(reports.load(), cancel ? 0 : 1);
    }
}

// The first call of the block makes the writer fail, and the input is never marked as finished.
// The test passes only if the block is called once more afterwards, when it can see the new status
// and pass it on.
TEST(MediaWriter, TheBlockIsToldWhenTheWriterStopsBeforeTheInputFinished)
{
    QTemporaryDir folder;
    MediaWriter writer(folder.filePath("stopped.mp4"), MediaFileType::mpeg4);
    const auto video = MediaWriterInput::video(exportVideo(64, 64));
    writer.add(video);
    ASSERT_TRUE(writer.startWriting());
    SerialQueue queue(QStringLiteral("stopped"));
    std::promise<MediaWriter::Status> told;
    auto status = told.get_future();
    bool done = false;
    video->requestMediaDataWhenReady(queue, [&] {
        if (done)
            return;
        if (writer.status() != MediaWriter::Status::writing) {
            done = true;
            told.set_value(writer.status());
            return;
        }
        // A picture of the wrong size fails the writer.
        MediaPixelBuffer wrong = MediaPixelBuffer::create({32, 32}, MediaPixelFormat::yuv420p, bt709);
        EXPECT_FALSE(video->append(wrong, MediaTime{0}));
    });
    ASSERT_TRUE(arrives(status));
    EXPECT_EQ(status.get(), MediaWriter::Status::failed);
    EXPECT_FALSE(writer.error().isEmpty());
}

// Takes the writer through four endings and counts the descriptors open on the file before and
// after each.
TEST(MediaWriter, NoDescriptorOfTheFileOutlivesTheWriter)
{
    enum class Outcome { completed, cancelled, failed, abandoned };
    for (const Outcome outcome : {Outcome::completed, Outcome::cancelled, Outcome::failed, Outcome::abandoned}) {
        SCOPED_TRACE(int(outcome));
        QTemporaryDir folder;
        const QString path = folder.filePath("out.mp4");
        {
            MediaWriter writer(path, MediaFileType::mpeg4);
            const auto video = MediaWriterInput::video(exportVideo(64, 64));
            const auto audio = MediaWriterInput::audio({});
            writer.add(video);
            writer.add(audio);
            ASSERT_TRUE(writer.startWriting());
            EXPECT_TRUE(QFileInfo::exists(path));
            // The file is open as soon as writing starts. Finding one descriptor here also shows
            // that the count works, which gives the 0 at the end its meaning.
            EXPECT_EQ(openDescriptors(path), 1);
            MediaPixelBuffer picture = MediaPixelBuffer::create({64, 64}, MediaPixelFormat::yuv420p, bt709);
            picture.fillBlack();
            for (int k = 0; k < 3; ++k)
                ASSERT_TRUE(video->append(picture, MediaTime{k * 2000}));
            ASSERT_TRUE(audio->append(MediaAudioBuffer{0, 2, tone(4096, 2)}));
            switch (outcome) {
            case Outcome::completed:
                EXPECT_EQ(finishAndWait(writer), MediaWriter::Status::completed);
                break;
            case Outcome::cancelled:
                writer.cancelWriting();
                break;
            case Outcome::failed:
                // One channel in a track whose earlier block had two makes the writer fail. The
                // position is the right next one, so the channel count is what is wrong.
                EXPECT_FALSE(audio->append(MediaAudioBuffer{4096, 1, tone(16, 1)}));
                EXPECT_EQ(writer.status(), MediaWriter::Status::failed);
                break;
            // Nothing is called here, which leaves closing the file to the writer's destructor.
            case Outcome::abandoned:
                break;
            }
        }
        EXPECT_EQ(openDescriptors(path), 0);
    }
}

TEST(MediaWriter, TheContainerComesFromTheTypeOrTheExtension)
{
    QTemporaryDir folder;
    // The .bin names say nothing about the container, so there the given type must decide; the
    // third case gives no type and relies on .mov. Its empty optional is spelled out because the
    // tuples in the list must all have one type.
    for (const auto& [name, type, expected] :
         {std::tuple{"a.bin", std::optional(MediaFileType::quickTimeMovie), "mov"},
          std::tuple{"b.bin", std::optional(MediaFileType::mpeg4), "mp4"},
          std::tuple{"c.mov", std::optional<MediaFileType>(), "mov"}}) {
        const QString path = folder.filePath(name);
        {
            // An optional lets either constructor be chosen at run time and builds the writer in
            // place, without moving it.
            std::optional<MediaWriter> writer;
            if (type)
                writer.emplace(path, *type);
            else
                writer.emplace(path);
            const auto video = MediaWriterInput::video(exportVideo(64, 64));
            writer->add(video);
            ASSERT_TRUE(writer->startWriting());
            MediaPixelBuffer picture = MediaPixelBuffer::create({64, 64}, MediaPixelFormat::yuv420p, bt709);
            picture.fillBlack();
            ASSERT_TRUE(video->append(picture, MediaTime{0}));
            ASSERT_EQ(finishAndWait(*writer), MediaWriter::Status::completed);
        }
        // Must start as null so that avformat_open_input allocates the context itself.
        AVFormatContext* context = nullptr;
        ASSERT_EQ(avformat_open_input(&context, path.toUtf8().constData(), nullptr, nullptr), 0);
        // The brand tells QuickTime from MPEG-4.
        const AVDictionaryEntry* brand = av_dict_get(context->metadata, "major_brand", nullptr, 0);
        ASSERT_TRUE(brand);
        // The QuickTime brand is padded with spaces to four characters, hence the trimming.
        // `expected` is a plain C string, so it is compared with a std::string to compare the text
        // and not the pointers. The brand belongs to the context and has to be read before that is
        // closed.
        EXPECT_EQ(QString::fromLatin1(brand->value).trimmed(), expected == std::string("mov") ? "qt" : "isom")
            << name;
        avformat_close_input(&context);
    }
}
