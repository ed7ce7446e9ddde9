/*
 * Runs the inspector state through its public interface: each state gets a media reference and a
 * binding to a stored choice, start() begins the load, and the test waits on the event loop before
 * reading tracks, failure, waveforms or the choice. A choice is either nullopt, meaning every
 * channel plays, or an explicit list, where an empty one means off. Loading ends in two steps,
 * tracks first and waveforms later, so a test has to say which of them it waits for. Loads run on
 * a pool and can outlast the state that began them, so both fixtures wait for the shared running
 * count to reach zero before the next test starts.
 */
#include "inspector/SourceAudioInspectorState.h"

#include "red/NativeREDMedia.h"

#include "base/AppPaths.h"
#include "base/UserFacingError.h"

#include "NativeREDTestSupport.h"
#include "support/PoolHold.h"
#include "support/EventLoopWait.h"
#include "support/MediaFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using Selection = SourceAudioInspectorState::Selection;
using Channels = QList<EmbeddedAudioChannel>;

// The clip's stored choice, counting the writes that reach it.
struct StoredChoice {
    Selection value;
    // Counts calls to the setter, not changes of value, so writing an equal choice again would
    // still show up.
    int writes = 0;

    // Both lambdas hold a pointer to this object, so it must stay in place and outlive the state
    // using the binding. The tests declare the choice before the state, which makes it the later
    // one to be destroyed.
    EditorBinding<Selection> binding()
    {
        return {[this] { return value; }, [this](const Selection& next) {
                    value = next;
                    ++writes;
                }};
    }
};

// Without a track list the load has to inspect the file at the path. With a list, even an empty
// one, the list is taken as the clip's tracks and the file is not asked for them.
VideoMediaReference reference(const QString& path, std::optional<QList<EmbeddedAudioTrack>> tracks = std::nullopt)
{
    VideoMediaReference source;
    source.path = path;
    source.audioTracks = std::move(tracks);
    return source;
}

// Waits for the load and its waveform step to end.
bool settle(SourceAudioInspectorState& state, bool waveforms = true)
{
    // loading() turns false once the tracks are in, before the waveforms exist, so the default
    // also waits for a non-empty waveform map. Pass false where no waveforms can come (failure, no
    // tracks, unreadable file), or the wait runs to its limit and fails.
    return waitUntil([&] { return !state.loading() && (!waveforms || !state.waveforms().isEmpty()); }, 30);
}

// A movie with a stereo track (0.5 left, 0.25 right) and a mono track (0.125) of half a second.
QString writeMovie(const QString& path)
{
    // Each channel has its own constant level, so a peak read back tells which channel it came
    // from: 0.5 and 0.25 for track 0, 0.125 for track 1.
    MediaFixtures::writeMovie(path, {MediaFixtures::pcmTrack(2, MediaFixtures::constant(24000, {0.5f, 0.25f})),
                                     MediaFixtures::pcmTrack(1, MediaFixtures::constant(24000, {0.125f}))});
    return path;
}

// Every test ends once the loads it started, stopped ones included, have returned.
bool loadsEnded()
{
    return waitUntil([] { return SourceAudioInspectorState::runningLoads() == 0; }, 30);
}

} // namespace

class SourceAudioInspectorStates : public ::testing::Test {
protected:
    // Runs after the test body's locals are gone, so it also covers loads whose state has already
    // been destroyed.
    void TearDown() override { EXPECT_TRUE(loadsEnded()); }
};

TEST_F(SourceAudioInspectorStates, ChoiceRulesOverStoredTracks)
{
    // Stored tracks are taken as they are: the path is never opened.
    StoredChoice choice;
    SourceAudioInspectorState state(reference(QStringLiteral("/nonexistent/clip.mov"),
                                              QList<EmbeddedAudioTrack>{{0, 2}, {1, 1}}),
                                    choice.binding());
    // A state reports loading from construction, before start() is called, so the first view of it
    // is never an empty track list presented as final.
    EXPECT_TRUE(state.loading());
    state.start();
    ASSERT_TRUE(settle(state, false));
    EXPECT_EQ(state.failure(), std::nullopt);
    EXPECT_EQ(state.tracks(), (QList<EmbeddedAudioTrack>{{0, 2}, {1, 1}}));
    // A track is {index, channel count} and a channel is {track index, channel index}, both from
    // zero. Track {0, 2} therefore gives {0, 0} and {0, 1}, and track {1, 1} gives {1, 0}.
    EXPECT_EQ(state.available(), (Channels{{0, 0}, {0, 1}, {1, 0}}));
    EXPECT_EQ(state.countText(), QStringLiteral("2 tracks \u00b7 3 channels"));

    // None: every channel plays.
    EXPECT_EQ(state.current(), (QSet<EmbeddedAudioChannel>{{0, 0}, {0, 1}, {1, 0}}));
    EXPECT_TRUE(state.trackOn({0, 2}));
    EXPECT_FALSE(state.isOff());
    EXPECT_EQ(state.note(), QStringLiteral("Selected channels play in previews and exports. A single channel plays "
                                           "through both speakers."));

    // Each step starts from what the step before it stored, so their order matters. For example,
    // the first leaves {0, 0} and {1, 0}, and turning the mono track off then leaves {0, 0} alone.
    struct Step {
        const char* what;
        std::function<void()> act;
        // Nullopt and a list of every channel play the same today but are stored differently: only
        // selectAll() goes back to nullopt, while toggling the last channel on keeps the list.
        Selection stored;
    };
    const QList<Step> steps{
        {"channel 2 off", [&] { state.setChannel({0, 1}, false); }, Channels{{0, 0}, {1, 0}}},
        {"mono track off", [&] { state.setTrack({1, 1}, false); }, Channels{{0, 0}}},
        {"channel 2 on again: a list, sorted", [&] { state.setChannel({0, 1}, true); }, Channels{{0, 0}, {0, 1}}},
        {"every channel on is still a list", [&] { state.setTrack({1, 1}, true); }, Channels{{0, 0}, {0, 1}, {1, 0}}},
        {"stereo track off removes both", [&] { state.setTrack({0, 2}, false); }, Channels{{1, 0}}},
        {"All off", [&] { state.selectNone(); }, Channels{}},
        {"stereo track on adds both", [&] { state.setTrack({0, 2}, true); }, Channels{{0, 0}, {0, 1}}},
        {"All", [&] { state.selectAll(); }, std::nullopt},
        {"assign sorts", [&] { state.assign({{1, 0}, {0, 1}}); }, Channels{{0, 1}, {1, 0}}},
        {"assign of nothing", [&] { state.assign({}); }, Channels{}},
    };
    for (const Step& step : steps) {
        // Exactly one write is expected per action, even when a track toggle adds or removes two
        // channels, so a binding never sees a half-applied choice.
        const int before = choice.writes;
        step.act();
        EXPECT_EQ(choice.value, step.stored) << step.what;
        EXPECT_EQ(choice.writes, before + 1) << step.what << ": one write";
    }

    // The empty list: off, every toggle off.
    EXPECT_TRUE(state.isOff());
    EXPECT_FALSE(state.trackOn({0, 2}));
    EXPECT_FALSE(state.channelOn({0, 0}));
    EXPECT_EQ(state.note(), QStringLiteral("Source audio is off."));
    // Track {2, 0} has no channel that could be off, so it reads as on even while the stored list
    // is empty.
    EXPECT_TRUE(state.trackOn({2, 0})) << "a track without channels shows on";
}

TEST_F(SourceAudioInspectorStates, WaveformScale)
{
    using Peaks = QMap<EmbeddedAudioChannel, QList<float>>;
    // The scale is the largest peak over all channels, so rows stay comparable: 0.4 and 0.7 give
    // 0.7. Silence gives 0.001 rather than zero, which keeps the scale usable as a divisor, and
    // having no peaks at all gives 1. Peaks above 1 are not clamped, so 1.5 stays 1.5.
    const struct {
        const char* what;
        Peaks waveforms;
        float scale;
    } cases[] = {
        {"none loaded", {}, 1.0f},
        {"empty lists", {{{0, 0}, {}}}, 1.0f},
        {"all silent", {{{0, 0}, {0, 0}}, {{0, 1}, {0}}}, 0.001f},
        {"loudest of all channels", {{{0, 0}, {0.2f, 0.4f}}, {{1, 0}, {0.7f, 0.1f}}}, 0.7f},
        {"above full scale", {{{0, 0}, {1.5f}}}, 1.5f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(SourceAudioInspectorState::waveformScale(c.waveforms), c.scale) << c.what;
}

TEST_F(SourceAudioInspectorStates, StoredEmptyTrackListAndMissingMedia)
{
    QTemporaryDir dir;
    const QString movie = writeMovie(dir.filePath(QStringLiteral("clip.mov")));
    StoredChoice choice;
    // The movie really has two tracks, so an empty result shows that a stored empty list counts as
    // an answer and does not trigger an inspection.
    SourceAudioInspectorState stored(reference(movie, QList<EmbeddedAudioTrack>{}), choice.binding());
    stored.start();
    ASSERT_TRUE(settle(stored, false));
    EXPECT_TRUE(stored.tracks().isEmpty()) << "the stored list wins over the file's two tracks";
    EXPECT_EQ(stored.failure(), std::nullopt);

    // No track list is stored here, so the load needs the file and reports that it is gone. The
    // message carries the file name without its folder.
    SourceAudioInspectorState missing(reference(dir.filePath(QStringLiteral("gone.mov"))), choice.binding());
    missing.start();
    ASSERT_TRUE(settle(missing, false));
    EXPECT_EQ(missing.failure(),
              QStringLiteral("Missing media: gone.mov. Relink it to restore this media or export."));
    EXPECT_TRUE(missing.waveforms().isEmpty());
    // Both states share this choice, so the count covers the successful load and the failed one.
    EXPECT_EQ(choice.writes, 0) << "loading writes nothing";
}

// A track may have 1 to 64 channels as far as these cases go: 64 loads and 65 fails. The message
// counts tracks from one, so index 1 is reported as track 2.
TEST_F(SourceAudioInspectorStates, StoredChannelCountsOutsideTheBoundShowTheSentence)
{
    // A damaged project: every channel would get a toggle and a waveform row.
    const struct {
        const char* what;
        QList<EmbeddedAudioTrack> tracks;
        std::optional<QString> failure;
    } cases[] = {
        {"two billion", {{0, 2000000000}}, QStringLiteral("Audio track 1 has an unsupported channel layout.")},
        {"second track one too many", {{0, 2}, {1, 65}},
         QStringLiteral("Audio track 2 has an unsupported channel layout.")},
        {"negative", {{0, -3}}, QStringLiteral("Audio track 1 has an unsupported channel layout.")},
        {"at the bound", {{0, 64}, {1, 1}}, std::nullopt},
    };
    for (const auto& c : cases) {
        StoredChoice choice;
        SourceAudioInspectorState state(reference(QStringLiteral("/nonexistent/clip.mov"), c.tracks),
                                        choice.binding());
        state.start();
        ASSERT_TRUE(settle(state, false)) << c.what;
        EXPECT_EQ(state.failure(), c.failure) << c.what;
        // One bad track drops the whole list: {0, 2} is fine by itself, yet it is not shown beside
        // {1, 65}.
        EXPECT_EQ(state.tracks(), c.failure ? QList<EmbeddedAudioTrack>{} : c.tracks) << c.what;
        EXPECT_EQ(choice.writes, 0) << c.what;
    }
}

TEST_F(SourceAudioInspectorStates, MovieTracksAndWaveformsAndAPathChangeLoadsAgain)
{
    QTemporaryDir dir;
    const QString movie = writeMovie(dir.filePath(QStringLiteral("clip.mov")));
    const QString mono = dir.filePath(QStringLiteral("mono.mov"));
    MediaFixtures::writeMovie(mono, {MediaFixtures::pcmTrack(1, MediaFixtures::constant(24000, {0.25f}))});

    StoredChoice choice;
    SourceAudioInspectorState state(reference(movie), choice.binding());
    QList<bool> loadingSeen;
    // Connected before start() so that the first signal, sent when loading begins, is recorded
    // too.
    QObject::connect(&state, &SourceAudioInspectorState::changed, [&] { loadingSeen.append(state.loading()); });
    state.start();
    ASSERT_TRUE(settle(state));
    EXPECT_EQ(state.tracks(), (QList<EmbeddedAudioTrack>{{0, 2}, {1, 1}}));
    // The waveforms are a map sorted by key, so the keys come back in track and channel order
    // whichever channel was read first.
    ASSERT_EQ(state.waveforms().keys(), (Channels{{0, 0}, {0, 1}, {1, 0}}));
    for (const QList<float>& peaks : state.waveforms())
        EXPECT_EQ(peaks.size(), SourceAudioInspectorState::waveformBins);
    // The left channel's 0.5 is the loudest level in the movie and so sets the scale for all three
    // rows.
    EXPECT_NEAR(state.waveformScale(), 0.5, 1e-3);
    EXPECT_NEAR(state.peaks({1, 0}).first(), 0.125, 1e-3);
    EXPECT_EQ(loadingSeen, (QList<bool>{true, false, false})) << "loading, tracks, then waveforms";

    // The same path again does not load again; a new one shows loading and keeps the old rows.
    loadingSeen.clear();
    // Unlike the first load, a source change needs no start() call. Loading is decided by the
    // path, so passing an equal reference leaves the finished rows alone.
    state.setSource(reference(movie), choice.binding());
    EXPECT_FALSE(state.loading());
    {
        // The hold lasts only for this block. Once it is released the mono load can run, so the
        // wait for it has to come after the closing brace.
        const PoolHold hold; // the new load cannot end inside the call
        state.setSource(reference(mono), choice.binding());
        EXPECT_TRUE(state.loading());
        EXPECT_EQ(state.tracks().size(), 2) << "old rows stay until the new ones arrive";
    }
    // The old movie left three waveforms and the mono file has one, so a size of one can only be
    // the new result. Testing loading() alone could pass before the waveforms arrive.
    ASSERT_TRUE(waitUntil([&] { return !state.loading() && state.waveforms().size() == 1; }, 30));
    EXPECT_EQ(state.tracks(), (QList<EmbeddedAudioTrack>{{0, 1}}));
    EXPECT_NEAR(state.waveformScale(), 0.25, 1e-3);

    // A load stopped by a new path leaves nothing of its own behind.
    state.setSource(reference(movie), choice.binding());
    // Replaces the movie load at once, while it may still be running. If its late result were
    // applied, the state would show two tracks instead of one.
    state.setSource(reference(mono), choice.binding());
    ASSERT_TRUE(waitUntil([&] { return !state.loading(); }, 30));
    // Gives a stopped load time to deliver something after the current one has finished. Without
    // the pause the checks below could pass too early to notice it.
    QTest::qWait(200);
    EXPECT_EQ(state.tracks(), (QList<EmbeddedAudioTrack>{{0, 1}}));
    EXPECT_EQ(state.waveforms().size(), 1);
}

TEST_F(SourceAudioInspectorStates, UnreadableWaveformsStaySilent)
{
    // A file that is not media: inspection fails loudly.
    QTemporaryDir dir;
    const QString junk = dir.filePath(QStringLiteral("junk.mov"));
    NativeREDTest::writeFile(junk, QByteArrayLiteral("not a movie at all"));
    StoredChoice choice;
    SourceAudioInspectorState inspected(reference(junk), choice.binding());
    inspected.start();
    ASSERT_TRUE(settle(inspected, false));
    EXPECT_TRUE(inspected.failure().has_value());

    // The same file with a stored track list: the rows show, the waveforms stay empty, no message.
    SourceAudioInspectorState stored(reference(junk, QList<EmbeddedAudioTrack>{{0, 2}}), choice.binding());
    stored.start();
    ASSERT_TRUE(settle(stored, false));
    // A failed waveform step reports nothing that could be waited for, so the test lets some time
    // pass before checking that no message and no peaks have appeared.
    QTest::qWait(300);
    EXPECT_EQ(stored.failure(), std::nullopt);
    EXPECT_EQ(stored.tracks(), (QList<EmbeddedAudioTrack>{{0, 2}}));
    EXPECT_TRUE(stored.waveforms().isEmpty());
}

class SourceAudioInspectorRED : public NativeREDTest::Fixture {
protected:
    // The same wait as for the plain movie tests, so extraction work does not run on into the next
    // test.
    void TearDown() override { EXPECT_TRUE(loadsEnded()); }
};

TEST_F(SourceAudioInspectorRED, CameraAudioIsOneTrackReadThroughThePrivateCache)
{
    REDTest::ClipSpec spec;
    spec.audioChannels = 2;
    const QUrl clip = this->clip(folder(QStringLiteral("with")), QStringLiteral("A001_C001_0101AB_001.R3D"), spec);
    StoredChoice choice;
    SourceAudioInspectorState state(reference(clip.toLocalFile()), choice.binding());
    state.start();
    // Waits for the waveforms as well, since the extracted audio file checked below is read to
    // make them.
    ASSERT_TRUE(settle(state));
    EXPECT_EQ(state.failure(), std::nullopt);
    EXPECT_EQ(state.tracks(), (QList<EmbeddedAudioTrack>{{0, 2}}));
    EXPECT_EQ(state.waveforms().keys(), (Channels{{0, 0}, {0, 1}}));

    // The camera audio went to the user's own cache folder, readable by the owner only.
    const QString waveforms = QDir(AppPaths::cache()).filePath(QStringLiteral("Vellumtide-waveforms"));
    // The file name comes from the clip's fingerprint, so the test can work out the path by itself
    // instead of asking the state for it.
    const QString audio = waveforms + QStringLiteral("/RED-native-audio/") + NativeREDMedia::fingerprint(clip) +
                          QStringLiteral(".caf");
    EXPECT_TRUE(QFile::exists(audio)) << audio.toStdString();
    // The extracted file sits in the app's cache folder and not in a folder of this test, so it
    // has to be deleted here.
    QFile::remove(audio);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(waveforms).constData(), &info), 0);
    // The mask drops the file type bits that stat also puts in st_mode, leaving the permissions:
    // 0700 is full access for the owner and none for anyone else.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_FALSE(waveforms.startsWith(QDir::tempPath() + QLatin1Char('/')));

    // A clip without audio is a normal result, not a failure: the track list is empty and no
    // message is set.
    spec.audioChannels = 0;
    spec.audioSamples = 0;
    const QUrl silent = this->clip(folder(QStringLiteral("without")), QStringLiteral("A001_C002_0101AB_001.R3D"), spec);
    SourceAudioInspectorState without(reference(silent.toLocalFile()), choice.binding());
    without.start();
    ASSERT_TRUE(settle(without, false));
    EXPECT_EQ(without.failure(), std::nullopt);
    EXPECT_TRUE(without.tracks().isEmpty()) << "no embedded audio";
    QTest::qWait(200);
}

TEST_F(SourceAudioInspectorRED, CameraAudioGetsRowsOnlyWithinWhatItsExtractionTakes)
{
    const QString unsupported = QStringLiteral("This RED clip has no supported camera audio.");
    // Camera audio has tighter limits than stored tracks of other media: 32 channels pass and 33
    // fail, and a rate of 384000 passes while 384001 fails. The 64 channels accepted for a movie
    // are refused here.
    const struct {
        const char* what;
        int channels;
        int rate;
        bool rows;
    } cases[] = {
        {"one channel", 1, 48000, true},
        {"32 channels", 32, 48000, true},
        {"33 channels", 33, 48000, false},
        {"64 channels", 64, 48000, false},
        {"two billion", 2000000000, 48000, false},
        {"highest rate", 2, 384000, true},
        {"rate above the bound", 2, 384001, false},
    };
    for (const auto& c : cases) {
        // Adds the case name to any failure inside the loop body, so the checks below need no
        // message of their own.
        SCOPED_TRACE(c.what);
        REDTest::ClipSpec spec;
        spec.audioChannels = c.channels;
        spec.sampleRate = c.rate;
        spec.audioSamples = 4800;
        const QUrl clip =
            this->clip(folder(QString::fromLatin1(c.what)), QStringLiteral("A001_C001_0101AB_001.R3D"), spec);
        const QList<EmbeddedAudioTrack> camera{{0, c.channels}};
        StoredChoice choice;
        SourceAudioInspectorState state(reference(clip.toLocalFile()), choice.binding());
        state.start();
        // Refused clips never get waveforms, so only the accepted cases wait for them.
        ASSERT_TRUE(settle(state, c.rows));
        // The explicit std::optional gives both branches of the conditional a common type; nullopt
        // and a plain QString have none.
        EXPECT_EQ(state.failure(), c.rows ? std::nullopt : std::optional(unsupported));
        EXPECT_EQ(state.tracks(), c.rows ? camera : QList<EmbeddedAudioTrack>{});
        EXPECT_EQ(state.waveforms().size(), c.rows ? c.channels : 0);

        // A count stored with the clip (its rate is not stored) is held to the same channel bound.
        if (c.rate == 48000) {
            // The stored count does not get round the camera limit. For 64 or two billion channels
            // the RED sentence appears, not the general one about an unsupported channel layout.
            SourceAudioInspectorState stored(reference(clip.toLocalFile(), camera), choice.binding());
            stored.start();
            ASSERT_TRUE(settle(stored, c.rows));
            EXPECT_EQ(stored.failure(), c.rows ? std::nullopt : std::optional(unsupported));
        }
        EXPECT_EQ(choice.writes, 0);
    }
}

TEST_F(SourceAudioInspectorStates, WaveformFolderIsTheUsersOwn)
{
    QTemporaryDir dir;
    const QString cache = dir.filePath(QStringLiteral("cache"));
    // The cache folder does not exist yet, so this call has to create it together with the
    // waveform folder inside it.
    const QString folder = SourceAudioInspectorState::waveformFolder(cache);
    EXPECT_EQ(folder, cache + QStringLiteral("/Vellumtide-waveforms"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A folder left open to others is closed again.
    ::chmod(QFile::encodeName(folder).constData(), 0777);
    // Wrong permissions on a real folder are repaired and the same path is returned; only
    // something that is not a real folder makes the call throw.
    EXPECT_EQ(SourceAudioInspectorState::waveformFolder(cache), folder);
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A link planted in its place is refused, never followed.
    const QString planted = dir.filePath(QStringLiteral("planted"));
    QDir().mkpath(planted);
    const QString other = dir.filePath(QStringLiteral("other"));
    QDir().mkpath(other);
    // The link points to an existing directory, so a check that follows links would accept it. The
    // refusal shows that the entry itself is examined.
    ASSERT_TRUE(QFile::link(planted, other + QStringLiteral("/Vellumtide-waveforms")));
    EXPECT_THROW(SourceAudioInspectorState::waveformFolder(other), UserFacingError);
    // A file in its place too.
    const QString third = dir.filePath(QStringLiteral("third"));
    NativeREDTest::writeFile(third + QStringLiteral("/Vellumtide-waveforms"));
    EXPECT_THROW(SourceAudioInspectorState::waveformFolder(third), UserFacingError);
}
