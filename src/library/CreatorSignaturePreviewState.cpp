/*
 * Runs the button of a motion preview: it finds the style's movie, has a player made for it and
 * tracks whether that player runs. A player is made only when the button starts the movie, and
 * anew at each start; stopping keeps the paused one until the next start or leave(). The default
 * maker, moviePlayer(), wraps the movie's first video track in a composition whose single
 * instruction passes the frames through.
 */
#include "library/CreatorSignaturePreviewState.h"

#include "platform/media/MediaAsset.h"
#include "platform/media/MediaComposition.h"
#include "platform/media/MediaError.h"
#include "platform/media/MediaPlayerItem.h"
#include "platform/media/MediaPreviewPlayer.h"
#include "platform/media/MediaVideoComposition.h"
#include "platform/media/VideoCompositionRequest.h"

#include "base/AppPaths.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace {

// Every frame of the slice is the track's own.
class PassthroughInstruction final : public VideoCompositionInstruction {
public:
    PassthroughInstruction(MediaTimeRange range, qint32 track) : m_range(range), m_track(track) {}
    MediaTimeRange timeRange() const override { return m_range; }
    QList<qint32> requiredSourceTrackIDs() const override { return {m_track}; }
    qint32 passthroughTrackID() const override { return m_track; }
    bool containsTweening() const override { return false; }

private:
    MediaTimeRange m_range;
    qint32 m_track;
};

// The readers want a compositor even when every slice passes its frames through.
class PassthroughCompositor final : public VideoCompositing {
public:
    MediaPixelBufferAttributes sourcePixelBufferAttributes() const override { return {{MediaPixelFormat::bgra}}; }
    MediaPixelBufferAttributes requiredPixelBufferAttributesForRenderContext() const override
    {
        return {{MediaPixelFormat::bgra}};
    }
    void renderContextChanged(std::shared_ptr<VideoRenderContext>) override {}
    // No drawing happens here, because the instruction names a passthrough track. A request that
    // arrives anyway is ended as cancelled and not left open.
    void startRequest(std::shared_ptr<VideoCompositionRequest> request) override { request->finishCancelled(); }
    void cancelAllPendingRequests() override {}
};

} // namespace

CreatorSignaturePreviewState::CreatorSignaturePreviewState(QString styleID, std::optional<QString> resources,
                                                           PlayerMaker makePlayer, QObject* parent)
    : QObject(parent)
    , m_styleID(std::move(styleID))
    , m_folder(QDir(resources.value_or(AppPaths::resources())).filePath(resourceFolder()))
    , m_makePlayer(makePlayer ? std::move(makePlayer) : PlayerMaker(&CreatorSignaturePreviewState::moviePlayer))
{
}

CreatorSignaturePreviewState::~CreatorSignaturePreviewState()
{
    // player() hands out the shared pointer, so another holder may keep the player alive; dropping
    // this reference alone might not stop it.
    if (m_player)
        m_player->pause();
}

std::optional<QString> CreatorSignaturePreviewState::resource(const QString& extension) const
{
    const QString path = QDir(m_folder).filePath(m_styleID + QLatin1Char('.') + extension);
    // An empty id would otherwise look for a file named just ".mp4". For "after-hours" and "mp4"
    // the path ends in "CreatorStyles/after-hours.mp4"; a folder of that name does not count.
    if (m_styleID.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    return path;
}

QString CreatorSignaturePreviewState::buttonSymbol() const
{
    return m_playing ? QStringLiteral("stop.fill") : QStringLiteral("play.fill");
}

void CreatorSignaturePreviewState::toggle()
{
    if (m_playing) {
        // m_playing is true only while m_player is set, which is why there is no null check. Keep
        // the two in step when changing either.
        m_player->pause();
        m_playing = false;
        emit changed();
        return;
    }
    const std::optional<QString> movie = resource(QStringLiteral("mp4"));
    if (!movie)
        return;
    // The new player is made before the old one is touched. If there is none, the state stays as
    // it was and no signal is sent.
    std::shared_ptr<MediaPlayer> player = m_makePlayer(*movie);
    if (!player)
        return;
    if (m_player)
        m_player->pause();
    // Muted here as well, so that a maker passed to the constructor need not do it.
    player->setMuted(true);
    m_player = std::move(player);
    m_playing = true;
    m_player->setRate(1, MediaTime{});
    emit changed();
}

void CreatorSignaturePreviewState::leave()
{
    if (!m_player && !m_playing)
        return;
    if (m_player)
        m_player->pause();
    m_player.reset();
    m_playing = false;
    emit changed();
}

std::shared_ptr<MediaPlayer> CreatorSignaturePreviewState::moviePlayer(const QString& path)
{
    try {
        const MediaAssetInfo info = MediaAsset::probe(path);
        const QList<MediaTrackInfo> videos = info.videoTracks();
        if (videos.isEmpty() || info.duration <= 0)
            return nullptr;
        const MediaTrackInfo& video = videos.first();
        MediaComposition composition;
        MediaCompositionTrack* track = composition.addTrack(MediaTrackKind::video);
        const MediaTime length = MediaTime::fromSeconds(info.duration);
        // The source range begins at the track's own start and lands at time zero, so a track
        // starting at 0.5 s shows its first frame at once. Only video is inserted, so the
        // composition has no sound.
        track->insertTimeRange({MediaTime::fromSeconds(video.start), length}, path, 0, MediaTime{});

        auto frames = std::make_shared<MediaVideoComposition>();
        // The instruction spans the composition's duration, so it has to be built after the
        // insertion above.
        frames->instructions = {std::make_shared<PassthroughInstruction>(
            MediaTimeRange{MediaTime{}, composition.duration()}, track->trackID())};
        const Geometry::Size size = video.uprightSize();
        frames->renderSize = QSize(int(std::lround(size.width)), int(std::lround(size.height)));
        // A missing frame rate falls back to 30, which also avoids dividing by zero below. A rate
        // of 25 gives frames of 0.04 s.
        const double rate = video.frameRate > 0 ? video.frameRate : 30;
        frames->frameDuration = MediaTime::fromSeconds(1 / rate);
        frames->customVideoCompositor = [] { return std::make_shared<PassthroughCompositor>(); };
        if (frames->renderSize.isEmpty())
            return nullptr;

        auto player = std::make_shared<MediaPreviewPlayer>();
        player->setMuted(true);
        player->replaceCurrentItem(std::make_shared<MediaPlayerItem>(composition, frames));
        return player;
    } catch (const MediaError&) {
        return nullptr;
    }
}
