#include "NativeREDTestSupport.h"

#include "red/NativeREDFrameCache.h"
#include "red/NativeREDMedia.h"
#include "red/REDSourceError.h"

#include "model/REDMediaError.h"
#include "model/REDRawSettings.h"

#include "base/Cancellation.h"
#include "base/Hashing.h"

#include "support/FailureMessage.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using NativeREDTest::await;
using NativeREDTest::setModified;
using NativeREDTest::writeFile;
using REDTest::ClipSpec;
using REDTest::standin;

namespace {

// Comes from the check of the time against the clip's length. The decoder's own message reads
// "outside the clip", which lets the tests tell the two apart.
const QString outside = QStringLiteral("The requested RED frame is outside this clip.");

class NativeREDMediaTest : public NativeREDTest::Fixture { };

TEST_F(NativeREDMediaTest, TheKeyListsSegmentsThenSideFilesSortedByPath)
{
    const QString dir = folder(QStringLiteral("A001.RDC"));
    const QString first = clip(dir, QStringLiteral("A001_C001_0101AB_001.R3D")).toLocalFile();
    const QString second = writeFile(dir + QStringLiteral("/A001_C001_0101AB_002.R3D"), QByteArray(10, 'x'));
    const QString cube = writeFile(dir + QStringLiteral("/look.cube"), QByteArray(3, 'c'));
    const QString rmd = writeFile(dir + QStringLiteral("/A001_C001_0101AB.RMD"), QByteArray(5, 'r'));
    const QString hidden = writeFile(dir + QStringLiteral("/.sidecar.rmd"), QByteArray(1, 'h'));
    writeFile(dir + QStringLiteral("/notes.txt"));
    // The times are set after all the files are written, since a later write would change them
    // again.
    setModified(first, 1700000000);
    setModified(second, 1700000001, 250000000);
    setModified(cube, 0);
    setModified(rmd, 1600000000, 500000000);
    setModified(hidden, 1234567890);
    const qint64 firstSize = QFileInfo(first).size();

    // The segments come first, in order. The side files follow by character code, so
    // ".sidecar.rmd" comes before "A001" and "look.cube". The text file is left out. Seconds are
    // written with at least one decimal: 0.0, but 1700000001.25.
    const QString text = QStringLiteral("native-sdk-9.2.1-v1|")
        + QStringList{first + QStringLiteral("|%1|1700000000.0").arg(firstSize),
                      second + QStringLiteral("|10|1700000001.25"),
                      hidden + QStringLiteral("|1|1234567890.0"),
                      rmd + QStringLiteral("|5|1600000000.5"),
                      cube + QStringLiteral("|3|0.0")}
              .join(QLatin1Char('\n'));
    const QString key = NativeREDMedia::fingerprint(QUrl::fromLocalFile(second));
    EXPECT_EQ(key, Hashing::sha256Hex(text));
    EXPECT_EQ(key.size(), 64);
    // Either segment leads to the same key, because the whole clip is listed and not the file that
    // was passed in.
    EXPECT_EQ(NativeREDMedia::fingerprint(QUrl::fromLocalFile(first)), key);
}

TEST_F(NativeREDMediaTest, TheKeyFollowsSegmentsAndSideFiles)
{
    const QString dir = folder(QStringLiteral("B.RDC"));
    const QUrl url = clip(dir);
    // The upper-case extension counts as a side file too.
    const QString cube = writeFile(dir + QStringLiteral("/grade.CUBE"));
    const QString original = NativeREDMedia::fingerprint(url);
    EXPECT_EQ(NativeREDMedia::fingerprint(url), original);

    setModified(cube, 1500000000);
    const QString touched = NativeREDMedia::fingerprint(url);
    EXPECT_NE(touched, original);

    writeFile(dir + QStringLiteral("/take.rmd"));
    const QString added = NativeREDMedia::fingerprint(url);
    EXPECT_NE(added, touched);
    QFile::remove(dir + QStringLiteral("/take.rmd"));
    // With the file gone the earlier key returns: it depends on the files now present, not on what
    // happened in the folder.
    EXPECT_EQ(NativeREDMedia::fingerprint(url), touched);

    writeFile(dir + QStringLiteral("/A001_C001_0101AB_002.R3D"));
    EXPECT_NE(NativeREDMedia::fingerprint(url), touched);

    // Segment errors pass through.
    writeFile(dir + QStringLiteral("/A001_C001_0101AB_004.R3D"));
    // Segment 003 is absent between 002 and 004, so no key can be made.
    EXPECT_EQ(failureMessage<REDMediaError>([&] { NativeREDMedia::fingerprint(url); }),
              QStringLiteral("This RED clip has missing segments. Relink the complete .RDC folder, beginning with _001.R3D."));
}

TEST_F(NativeREDMediaTest, FourClipsStayOpenLeastRecentlyRequestedFirstOut)
{
    EXPECT_EQ(NativeREDMedia::maximumOpenClips, 4);
    QList<QUrl> urls;
    for (const char* name : {"a", "b", "c", "d", "e"})
        urls.append(clip(folder(QString::fromLatin1(name))));

    // Held strongly so that it survives its eviction below. The other clips are held weakly, so
    // the list is their only owner and expired() tells whether it let go.
    const auto a = NativeREDMedia::open(urls[0]);
    std::weak_ptr<NativeREDSource> b = NativeREDMedia::open(urls[1]);
    std::weak_ptr<NativeREDSource> c = NativeREDMedia::open(urls[2]);
    std::weak_ptr<NativeREDSource> d = NativeREDMedia::open(urls[3]);
    // Four clips are now open and the list is full, so the next new clip has to close one.
    const qint64 open = standin().count("openClips");

    // A cached clip is handed out again without opening anything, and becomes the most recent.
    EXPECT_EQ(NativeREDMedia::open(urls[0]), a);
    EXPECT_EQ(standin().count("openClips"), open);
    EXPECT_EQ(a->key(), NativeREDMedia::fingerprint(urls[0]));

    // After the repeated request the order is b, c, d, a, so the fifth clip pushes out b.
    std::weak_ptr<NativeREDSource> e = NativeREDMedia::open(urls[4]);
    EXPECT_TRUE(b.expired()); // closed: nobody else held it
    EXPECT_FALSE(c.expired());
    EXPECT_FALSE(d.expired());
    EXPECT_FALSE(e.expired());
    // One clip was opened and one closed, so the count stands still.
    EXPECT_EQ(standin().count("openClips"), open);
    // The keys run from the oldest request to the newest, and only the last four are compared.
    EXPECT_EQ(NativeREDMedia::recentKeys().mid(NativeREDMedia::recentKeys().size() - 4),
              (QStringList{c.lock()->key(), d.lock()->key(), a->key(), e.lock()->key()}));

    // A clip evicted while someone holds it stays open for that holder.
    NativeREDMedia::open(urls[2]);
    NativeREDMedia::open(urls[3]);
    NativeREDMedia::open(urls[4]);
    NativeREDMedia::open(urls[1]); // evicts a
    EXPECT_GT(a->duration(), 0);
    // a is still held, so the new object cannot have its address; the clip really was opened
    // again.
    EXPECT_NE(NativeREDMedia::open(urls[0]), a);
}

TEST_F(NativeREDMediaTest, AFailedOpenCachesNothingButCountsAsARequest)
{
    QList<QUrl> urls;
    for (const char* name : {"a", "b", "c", "d", "e"})
        urls.append(clip(folder(QString::fromLatin1(name))));
    ClipSpec broken;
    broken.more.insert(QStringLiteral("openStatus"), 7);
    const QUrl failing = clip(folder(QStringLiteral("broken")), QStringLiteral("clip.R3D"), broken);

    std::weak_ptr<NativeREDSource> a = NativeREDMedia::open(urls[0]);
    std::weak_ptr<NativeREDSource> b = NativeREDMedia::open(urls[1]);
    const auto c = NativeREDMedia::open(urls[2]);
    const auto d = NativeREDMedia::open(urls[3]);

    // Catches the derived error type to get the decoder's status as well as the text. The fallback
    // pair with code 0 makes the check fail if nothing is thrown.
    const auto failed = [&] {
        try {
            NativeREDMedia::open(failing);
        } catch (const REDSourceError& error) {
            return std::make_pair(error.code(), error.message());
        }
        return std::make_pair(qint64(0), QString());
    }();
    EXPECT_EQ(failed, std::make_pair(qint64(7), QStringLiteral("The RED source could not be opened. Check that the drive "
                                                                "and all clip segments are available.")));
    EXPECT_EQ(NativeREDMedia::recentKeys().last(), NativeREDMedia::fingerprint(failing));
    // The failed request added a fifth key but trimmed nothing, so a is still open.
    EXPECT_FALSE(a.expired());

    // The next successful open trims two keys: a and b both close.
    NativeREDMedia::open(urls[4]);
    // The keys were a, b, c, d, the failed one and now the fifth clip. Getting from six back to
    // four drops the two oldest.
    EXPECT_TRUE(a.expired());
    EXPECT_TRUE(b.expired());
    EXPECT_EQ(NativeREDMedia::open(urls[2]), c);
    EXPECT_EQ(NativeREDMedia::open(urls[3]), d);
}

TEST_F(NativeREDMediaTest, AChangedFileOpensTheClipAfresh)
{
    const QString dir = folder(QStringLiteral("changed"));
    const QUrl url = clip(dir);
    const auto before = NativeREDMedia::open(url);
    writeFile(dir + QStringLiteral("/clip.RMD"));
    const auto after = NativeREDMedia::open(url);
    // Holding before rules out that the new object merely reuses its address.
    EXPECT_NE(after, before);
    EXPECT_NE(after->key(), before->key());
}

TEST_F(NativeREDMediaTest, DivisorIsTheLargestThatStillCoversTheShortEdge)
{
    ClipSpec spec;
    spec.width = 8192;
    spec.height = 4320;
    const auto source = NativeREDMedia::open(clip(folder(), QStringLiteral("big.R3D"), spec));
    // The short edge is 4320. Divisor 8 gives exactly 540, which still covers 540, but 541 needs
    // divisor 4 with its 1080. 2161 is more than half, so only 1 is left, and zero or negative
    // requests get the largest divisor, 16.
    const std::pair<qint64, int> cases[] = {
        {540, 8}, {270, 16}, {271, 8}, {541, 4}, {1080, 4}, {2160, 2}, {2161, 1}, {4320, 1}, {0, 16}, {-5, 16},
    };
    for (const auto& [shortEdge, divisor] : cases) {
        SCOPED_TRACE(shortEdge);
        EXPECT_EQ(source->divisor(shortEdge, false), divisor);
    }
    // With true as the second argument the requested edge no longer counts: 1 alone would give 16.
    EXPECT_EQ(source->divisor(1, true), 1);

    ClipSpec portrait;
    portrait.width = 1080;
    portrait.height = 1920;
    // Here the width is the short edge: 1080 / 2 = 540 covers the request, 1080 / 4 = 270 does
    // not.
    EXPECT_EQ(NativeREDMedia::open(clip(folder(), QStringLiteral("portrait.R3D"), portrait))->divisor(540, false), 2);
}

TEST_F(NativeREDMediaTest, DurationAndAudioPresenceComeFromTheClip)
{
    ClipSpec spec;
    spec.frames = 100;
    spec.fps = 25;
    const auto source = NativeREDMedia::open(clip(folder("with"), "clip.R3D", spec));
    EXPECT_DOUBLE_EQ(source->duration(), 4.0);
    EXPECT_TRUE(source->hasAudio());

    // Each entry sets one value to zero and leaves the rest at the defaults, so each alone must be
    // enough to mean no audio.
    const std::pair<const char*, ClipSpec> silent[] = {
        {"no channels", [] { ClipSpec s; s.audioChannels = 0; return s; }()},
        {"no samples", [] { ClipSpec s; s.audioSamples = 0; return s; }()},
        {"no rate", [] { ClipSpec s; s.sampleRate = 0; return s; }()},
    };
    for (const auto& [what, silentSpec] : silent) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(NativeREDMedia::open(clip(folder(what), "clip.R3D", silentSpec))->hasAudio());
    }
    // Present but unsupported audio still counts as audio.
    ClipSpec wide;
    wide.audioChannels = 33;
    EXPECT_TRUE(NativeREDMedia::open(clip(folder("wide"), "clip.R3D", wide))->hasAudio());
}

// Opens one clip of 100 frames at 24 per second for each test, about 4.167 seconds long. The
// helpers ask for a frame by time and return either the number drawn into it or the text of the
// failure.
class NativeREDFrameTest : public NativeREDTest::Fixture {
protected:
    void SetUp() override
    {
        ClipSpec spec;
        spec.width = 64;
        spec.height = 32;
        spec.frames = 100;
        spec.fps = 24;
        source = NativeREDMedia::open(clip(folder(), QStringLiteral("clip.R3D"), spec));
    }

    // The frame number the stand-in drew into a CPU frame (red of the first pixel).
    static int frameNumber(const REDFrame& frame) { return int(frame.row(0)[2]); }

    int frameAt(double seconds, qint64 divisor = 4) { return frameNumber(source->frame(seconds, REDRawSettings(), divisor)); }

    QString failure(double seconds, const REDRawSettings& raw = REDRawSettings())
    {
        return failureMessage<REDMediaError>([&] { source->frame(seconds, raw, 4); });
    }

    std::shared_ptr<NativeREDSource> source;
};

TEST_F(NativeREDFrameTest, TimesMapToFramesWithinTheClip)
{
    const double duration = source->duration();
    EXPECT_EQ(frameAt(0), 0);
    EXPECT_EQ(frameAt(-0.0), 0);
    EXPECT_EQ(frameAt(1.0), 24);
    // 2.9999999 * 24 is 71.9999976, close enough to 72 to count as that frame, while 2.99 * 24 =
    // 71.76 is rounded down.
    EXPECT_EQ(frameAt(2.9999999), 72); // not 71
    EXPECT_EQ(frameAt(2.99), 71);
    // The end itself would be frame 100, so it is held at the last one, 99.
    EXPECT_EQ(frameAt(duration), 99);
    EXPECT_EQ(frameAt(duration + 0.001), 99);

    // A millisecond past the end is accepted, but slightly more is refused. Before zero there is
    // no such allowance, though -0.0 counts as zero.
    for (const double refused : {duration + 0.0011, -1e-9, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(failure(refused), outside);
    }
}

TEST_F(NativeREDFrameTest, RawSettingsAreCheckedAndPassedToTheDecoder)
{
    REDRawSettings log;
    log.output = REDOutputSpace::wideGamutLog;
    EXPECT_EQ(failure(0, log), QStringLiteral("Choose Rec.709 for native RED preview and export."));
    REDRawSettings invalid = log;
    invalid.iso = 99; // validation comes first
    EXPECT_EQ(failure(0, invalid), QStringLiteral("The RED RAW settings are outside the installed decoder\u2019s supported ranges."));
    // The settings are checked before the time as well, so a time of -1 does not change the
    // message.
    EXPECT_EQ(failure(-1, invalid), QStringLiteral("The RED RAW settings are outside the installed decoder\u2019s supported ranges."));

    REDRawSettings manual;
    manual.useCameraWhiteBalance = false;
    manual.iso = 1600;
    manual.kelvin = 4300;
    manual.tint = -12.5;
    manual.exposure = 1.5;
    manual.toneMap = 3;
    manual.rollOff = 0;
    // Each value differs from the defaults, so a setting lost on the way to the decoder would show
    // in the record.
    const REDFrame frame = source->frame(0.5, manual, 2);
    EXPECT_EQ(frame.width, 32);
    EXPECT_EQ(frame.height, 16);
    VtRedStandinDecodeRecord record{};
    ASSERT_EQ(standin().lastDecode(&record), 1);
    // 0.5 * 24 = 12, and divisor 2 selects the half-size mode.
    EXPECT_EQ(record.frame, 12u);
    EXPECT_EQ(record.mode, VT_RED_DECODE_HALF_PREMIUM);
    EXPECT_EQ(record.settings.iso, 1600u);
    EXPECT_FLOAT_EQ(record.settings.kelvin, 4300.0f);
    EXPECT_FLOAT_EQ(record.settings.tint, -12.5f);
    EXPECT_FLOAT_EQ(record.settings.exposureAdjust, 1.5f);
    EXPECT_EQ(record.settings.toneMap, 3);
    EXPECT_EQ(record.settings.rollOff, 0);
}

TEST_F(NativeREDFrameTest, FramesAreSharedThroughTheFrameCache)
{
    const qint64 decodes = standin().count("cpuDecodes");
    const REDFrame first = source->frame(1.0, REDRawSettings(), 4);
    // 1.02 * 24 = 24.48, rounded down to 24. The cache key holds the frame number and not the
    // time, so both requests meet.
    const REDFrame sameFrame = source->frame(1.02, REDRawSettings(), 4); // still frame 24
    EXPECT_EQ(sameFrame.pixels, first.pixels);
    EXPECT_EQ(standin().count("cpuDecodes"), decodes + 1);

    REDRawSettings brighter;
    brighter.exposure = 1;
    EXPECT_NE(source->frame(1.0, brighter, 4).pixels, first.pixels);
    EXPECT_NE(source->frame(1.0, REDRawSettings(), 2).pixels, first.pixels);
    // The settings and the divisor are part of the cache key, so changing either costs one more
    // decode.
    EXPECT_EQ(standin().count("cpuDecodes"), decodes + 3);

    // The settings part of the key is the Base64 form of compact JSON with its names in
    // alphabetical order. Another name order or number format would give another key for the same
    // picture.
    const QString settings = QString::fromLatin1(
        QByteArrayLiteral(R"({"exposure":0.0,"iso":800,"kelvin":5600,"output":"rec709","rollOff":3,"tint":0.0,"toneMap":1,"useCameraWhiteBalance":true})")
            .toBase64());
    EXPECT_TRUE(NativeREDFrameCache::shared().contains(source->key() + QStringLiteral("|24|4|") + settings));
}

TEST_F(NativeREDFrameTest, DecoderFailuresPassThroughAndCacheNothing)
{
    const qint64 cached = NativeREDFrameCache::shared().count();
    // Divisors outside 1, 2, 4, 8 and 16 are refused with the decoder's text and not by the time
    // check, since time 0 is valid.
    for (const qint64 divisor : {0, 3, 32}) {
        SCOPED_TRACE(divisor);
        EXPECT_EQ(failureMessage<REDMediaError>([&] { source->frame(0, REDRawSettings(), divisor); }),
                  QStringLiteral("The requested RED frame is outside the clip."));
    }
    EXPECT_EQ(NativeREDFrameCache::shared().count(), cached);
}

TEST_F(NativeREDMediaTest, BackgroundOpenAndInspect)
{
    ClipSpec spec;
    spec.frames = 48;
    spec.fps = 24;
    const QUrl url = clip(folder("async"), "clip.R3D", spec);
    const auto opened = await(NativeREDMedia::source(url));
    ASSERT_TRUE(opened.value) << opened.failure.toStdString();
    // The background call puts the clip in the same list as open(), so both return the same
    // object.
    EXPECT_EQ(*opened.value, NativeREDMedia::open(url));

    const auto info = await(NativeREDMedia::inspect(url));
    ASSERT_TRUE(info.value) << info.failure.toStdString();
    // 48 frames at 24 per second last 2.0 seconds.
    EXPECT_EQ(*info.value, (MediaImportInfo{2.0, true}));

    ClipSpec silent = spec;
    silent.audioChannels = 0;
    EXPECT_EQ(await(NativeREDMedia::inspect(clip(folder("silent"), "clip.R3D", silent))).value, (MediaImportInfo{2.0, false}));

    // The file was never created, yet the message is about its type, so the extension is checked
    // before the file is looked for.
    EXPECT_EQ(await(NativeREDMedia::inspect(QUrl::fromLocalFile(folder() + "/clip.mov"))).failure,
              QStringLiteral("Choose an original .R3D camera file."));

    // A request stopped before it starts opens nothing.
    std::stop_source stop;
    stop.request_stop();
    const QUrl other = clip(folder("stopped"), "clip.R3D", spec);
    // Taken after the clip file is written, so only the stopped request could change the count.
    const qint64 open = standin().count("openClips");
    EXPECT_EQ(await(NativeREDMedia::source(other, stop.get_token())).failure, CancellationError().message());
    EXPECT_EQ(standin().count("openClips"), open);
}

} // namespace
