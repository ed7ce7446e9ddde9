/*
 * Checks how exported movies are recorded and how a design's outputs are then judged New,
 * Unchanged or Updating. A design gives output profiles, each profile a fingerprint of what it
 * would render, and each export a record in the creation's index; `decisions` then compares
 * fingerprints and file stamps with those records. The tests export small files in place of
 * movies, change the design, a file, the index or the build version, and read the statuses again.
 * Files live in a temporary folder for each test, but the font registry and the build version are
 * shared by the whole process.
 */
#include "editor/VideoExportVersions.h"

#include "platform/text/FontRegistry.h"

#include "base/StoredJson.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <functional>

namespace {

using D = VideoDestination;

// Makes missing parent folders and replaces earlier content. It returns void because GoogleTest's
// ASSERT_ macros need that; a failing one ends this function only, and the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Moves the file's modification time by whole seconds.
void shiftModified(const QString& path, int seconds)
{
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    // Both times are written back, so the access time and the nanoseconds are kept and the
    // modification time moves by exactly `seconds`.
    timespec times[2] = {status.st_atim, status.st_mtim};
    times[1].tv_sec += seconds;
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// Gives no bytes when the file cannot be opened, so a missing file reads like an empty one.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class VideoExportVersionsTest : public ::testing::Test {
protected:
    VideoExportVersionsTest()
    {
        clipPath = root.filePath("media/clip.mov");
        // The clip has to exist on disk, because taking the fingerprint of a design with missing
        // media throws.
        writeFile(clipPath, "clip bytes");
        creation = root.filePath("creation");
    }

    // TikTok and YouTube: two outputs over one clip.
    VideoDesign project() const
    {
        VideoDesign design;
        design.timelineShortEdge = 1080;
        design.timelineFPS = 30;
        design.destinations = {D::tikTok, D::youtube};
        VideoMediaReference source;
        source.path = clipPath;
        design.clips = {VideoClip(source, 10)};
        return design;
    }

    // Records a new file for every output of the design with its current fingerprint.
    QMap<QString, QString> exportAll(const VideoDesign& design)
    {
        QMap<QString, QString> files;
        for (const VideoOutputProfile& profile : design.profiles()) {
            // Named by the output's id, so exporting again overwrites the same file and renews its
            // record.
            const QString path = root.filePath("Exports/" + profile.id() + ".mp4");
            writeFile(path, "movie of " + profile.id().toUtf8());
            // The bytes must be written before this call, which refuses a missing or empty file.
            VideoExportVersions::record(QUrl::fromLocalFile(path), profile,
                                        VideoExportVersions::fingerprint(design, profile), creation);
            files.insert(profile.id(), path);
        }
        return files;
    }

    // Gives the statuses by output id, the same form in which `every` builds the expected ones, so
    // whole maps can be compared.
    QMap<QString, QString> statuses(const VideoDesign& design) const
    {
        QMap<QString, QString> result;
        const auto decisions = VideoExportVersions::decisions(design, creation);
        for (auto it = decisions.cbegin(); it != decisions.cend(); ++it)
            result.insert(it.key(), it->status());
        return result;
    }
    static QMap<QString, QString> every(const VideoDesign& design, const QString& status)
    {
        QMap<QString, QString> result;
        for (const VideoOutputProfile& profile : design.profiles())
            result.insert(profile.id(), status);
        return result;
    }
    static VideoOutputProfile output(const VideoDesign& design, D destination)
    {
        for (const VideoOutputProfile& profile : design.profiles()) {
            if (profile.destinations.contains(destination))
                return profile;
        }
        // Reached when no output covers the destination. The profile returned then belongs to no
        // output, so callers ask only for destinations of their design.
        return {};
    }

    QTemporaryDir root;
    QString clipPath;
    QString creation;
};

} // namespace

TEST_F(VideoExportVersionsTest, OutputKeySortsTheRawValuesWhateverTheirOrder)
{
    // A key is made of the destinations' raw names, sorted as text and joined by a bar. The same
    // set therefore finds its record again in whatever order it was chosen.
    const VideoProfileSettings settings;
    const QList<std::pair<QList<D>, QString>> cases{
        {{D::tikTok, D::instagramReels, D::youtubeShorts}, "Instagram Reels|TikTok|YouTube Shorts"},
        {{D::youtubeShorts, D::tikTok, D::instagramReels}, "Instagram Reels|TikTok|YouTube Shorts"},
        {{D::snapchat, D::sharedVertical}, "Shared vertical video|Snapchat Spotlight"},
        {{}, ""},
    };
    for (const auto& [destinations, key] : cases)
        EXPECT_EQ(VideoExportVersions::key(VideoOutputProfile(settings, destinations, std::nullopt, false)), key);
}

TEST_F(VideoExportVersionsTest, ExportedOutputsStayUnchangedUntilTheirFileIsTouched)
{
    const VideoDesign design = project();
    EXPECT_EQ(statuses(design), every(design, "New"));

    const QMap<QString, QString> files = exportAll(design);
    const auto decisions = VideoExportVersions::decisions(design, creation);
    for (auto it = decisions.cbegin(); it != decisions.cend(); ++it) {
        EXPECT_EQ(it->status(), "Unchanged");
        EXPECT_EQ(it->unchangedURL(), QUrl::fromLocalFile(files.value(it.key())));
    }

    // The index is one compact object of five-member records under their output keys.
    const QByteArray text = readAll(VideoExportVersions::indexURL(creation));
    // A line break would mean that the index was written with indentation.
    EXPECT_FALSE(text.contains('\n'));
    const Json index = StoredJson::parse(text);
    ASSERT_TRUE(index.contains("TikTok"));
    EXPECT_EQ(index["TikTok"].size(), 5u);
    EXPECT_EQ(index["TikTok"]["key"], "TikTok");

    const QString tikTok = output(design, D::tikTok).id();
    const QString youtube = output(design, D::youtube).id();
    const QList<std::pair<const char*, std::function<void()>>> touches{
        {"modified later", [&] { shiftModified(files[tikTok], 5); }},
        {"replaced by another size", [&] { writeFile(files[tikTok], "a longer movie than before"); }},
        {"deleted", [&] { QFile::remove(files[tikTok]); }},
    };
    for (const auto& [name, touch] : touches) {
        // Each round exports afresh because the touch of the round before has spoiled the file.
        // The paths stay the same, so `files` still names the right ones.
        exportAll(design);
        touch();
        const auto after = VideoExportVersions::decisions(design, creation);
        // The record is still in the index although its file no longer fits, which makes the
        // output Updating and not New.
        EXPECT_EQ(after[tikTok].status(), "Updating") << name;
        EXPECT_FALSE(after[tikTok].unchangedURL()) << name;
        EXPECT_EQ(after[youtube].status(), "Unchanged") << name;
    }
}

TEST_F(VideoExportVersionsTest, OnlyChangesToWhatIsRenderedMakeAnOutputUpdate)
{
    struct Case {
        const char* name;
        std::function<void(VideoDesign&)> change;
        bool updates;
    };
    // The first six cases change how the editor shows or handles the design and leave the exports
    // valid. The other four enter the fingerprint, and a track's new name is enough for that.
    const QList<Case> cases{
        {"preview short edge", [](VideoDesign& d) { d.previewShortEdge = 720; }, false},
        {"preview order", [](VideoDesign& d) { d.previewOrder = {D::youtube, D::tikTok}; }, false},
        {"hidden previews", [](VideoDesign& d) { d.hiddenPreviewProfiles = {d.profiles().first().id()}; }, false},
        {"combined previews", [](VideoDesign& d) { d.combinedPreviewPlatforms = {D::tikTok}; }, false},
        {"magnetic timeline", [](VideoDesign& d) { d.magneticEnabled = !d.magneticEnabled; }, false},
        {"snap settings", [](VideoDesign& d) { d.snap.bpm = 96; }, false},
        {"guided canvas", [](VideoDesign& d) { d.guidedCanvas = !d.guidedCanvas; }, true},
        {"master gain", [](VideoDesign& d) { d.masterGain = 0.5; }, true},
        {"a track", [](VideoDesign& d) { d.tracks[0].name = QStringLiteral("Renamed"); }, true},
        {"the clip's length", [](VideoDesign& d) { d.clips[0].outPoint = 4; }, true},
    };
    const VideoDesign design = project();
    for (const Case& test : cases) {
        // Drops the records of the case before, so each case starts from a single export of the
        // unchanged design.
        QFile::remove(VideoExportVersions::indexURL(creation));
        exportAll(design);
        VideoDesign changed = design;
        test.change(changed);
        // Guards against a change without effect, which would pass as Unchanged and prove nothing.
        ASSERT_NE(changed, design) << test.name;
        EXPECT_EQ(statuses(changed), every(changed, test.updates ? "Updating" : "Unchanged")) << test.name;
    }
}

TEST_F(VideoExportVersionsTest, AClipScopedToOneOutputChangesOnlyThatOutput)
{
    VideoDesign design = project();
    VideoClip scoped = design.clips[0];
    // The copy needs an id of its own to be a second clip and not the first one again.
    scoped.id = QUuid::createUuid();
    scoped.destinationScope = QSet<D>{D::youtube};
    scoped.position = 0;
    design.clips.append(scoped);
    exportAll(design);

    // Index 1 is the scoped clip. An output's fingerprint leaves out clips that are not shown in
    // it, so TikTok keeps its file.
    design.clips[1].opacity = 0.5;
    const QMap<QString, QString> after = statuses(design);
    EXPECT_EQ(after[output(design, D::tikTok).id()], "Unchanged");
    EXPECT_EQ(after[output(design, D::youtube).id()], "Updating");
}

TEST_F(VideoExportVersionsTest, FramingAndLayoutsCountByValueNotByTheKeyTheyAreStoredUnder)
{
    const VideoDesign design = project();
    const VideoOutputProfile tikTok = output(design, D::tikTok);
    const VideoFraming framing(true, 0.3, 0.6, 1.4, 0, 0, 0);
    const VideoTextLayout placed{0.4, 0.7, 0.5, 0};

    // The same framing is stored once under the output's own id and once under its aspect ratio.
    // Both give the same picture, so the fingerprint must not reveal which key was used.
    VideoDesign byID = design;
    byID.clips[0].frames = {{tikTok.id(), framing}};
    VideoDesign byAspect = design;
    byAspect.clips[0].frames = {{"9:16", framing}};
    EXPECT_EQ(VideoExportVersions::fingerprint(byID, tikTok), VideoExportVersions::fingerprint(byAspect, tikTok));
    EXPECT_NE(VideoExportVersions::fingerprint(byID, tikTok), VideoExportVersions::fingerprint(design, tikTok));

    // The default framing and placements equal having none.
    VideoDesign explicitDefaults = design;
    explicitDefaults.clips[0].frames = {{"9:16", VideoFraming(true, 0.5, 0.5, 1, 0, 0, 0)}};
    EXPECT_EQ(VideoExportVersions::fingerprint(explicitDefaults, tikTok), VideoExportVersions::fingerprint(design, tikTok));

    VideoTitle title;
    title.text = QStringLiteral("HELLO");
    title.start = 0;
    title.end = 2;
    VideoDesign bare = design;
    bare.titles = {title};
    VideoDesign shared = bare;
    shared.titles[0].layouts = {{"shared", VideoTextLayout()}};
    EXPECT_EQ(VideoExportVersions::fingerprint(bare, tikTok), VideoExportVersions::fingerprint(shared, tikTok));
    // Title layouts follow the same rule: one placement gives one fingerprint, whether it is
    // stored under the output's id or under `shared`. The last check makes sure that the placement
    // counts at all.
    VideoDesign own = bare;
    own.titles[0].layouts = {{tikTok.id(), placed}};
    VideoDesign moved = bare;
    moved.titles[0].layouts = {{"shared", placed}};
    EXPECT_EQ(VideoExportVersions::fingerprint(own, tikTok), VideoExportVersions::fingerprint(moved, tikTok));
    EXPECT_NE(VideoExportVersions::fingerprint(own, tikTok), VideoExportVersions::fingerprint(bare, tikTok));
}

TEST_F(VideoExportVersionsTest, OutputsOfEqualInputsShareTheOneIntactFile)
{
    VideoDesign design = project();
    design.destinations = {D::tikTok, D::instagramReels};
    // Listed as separate so that each destination gets an output of its own, which the ASSERT
    // below confirms.
    design.separateDestinations = {D::tikTok, D::instagramReels};
    const QList<VideoOutputProfile> outputs = design.profiles();
    ASSERT_EQ(outputs.size(), 2);
    const QString fingerprint = VideoExportVersions::fingerprint(design, outputs[0]);
    // The two outputs differ in id and destination, yet neither makes a difference to the
    // fingerprint.
    EXPECT_EQ(VideoExportVersions::fingerprint(design, outputs[1]), fingerprint);

    const QString path = root.filePath("Exports/reels.mp4");
    writeFile(path, "movie");
    // Only the second output is recorded. The first has no record under its own key and becomes
    // Unchanged through the matching fingerprint of the other.
    VideoExportVersions::record(QUrl::fromLocalFile(path), outputs[1], fingerprint, creation);
    const auto decisions = VideoExportVersions::decisions(design, creation);
    for (const VideoOutputProfile& profile : outputs) {
        EXPECT_EQ(decisions[profile.id()].status(), "Unchanged");
        EXPECT_EQ(decisions[profile.id()].unchangedURL(), QUrl::fromLocalFile(path));
    }
}

TEST_F(VideoExportVersionsTest, ThePredecessorIsTheOwnMatchThenAnyMatchThenTheOwnRecordThenASharedDestination)
{
    const VideoDesign design = project();
    const VideoOutputProfile tikTok = output(design, D::tikTok);
    const QString fingerprint = VideoExportVersions::fingerprint(design, tikTok);
    const QString stale(64, QLatin1Char('0'));
    // Records made by record() so their files are intact; fingerprints and keys set afterwards.
    int made = 0;
    // The counter gives every record a file of its own. record() files it in a separate `scratch`
    // index under the key of the TikTok profile, from where it is read back and given the wanted
    // key; the index under test is not touched.
    const auto recorded = [&](const QString& key, const QString& print, bool intact) {
        const QString path = root.filePath(QStringLiteral("Exports/%1.mp4").arg(++made));
        writeFile(path, "movie " + key.toUtf8());
        VideoExportVersions::record(QUrl::fromLocalFile(path), tikTok, print, root.filePath("scratch"));
        VideoExportRecord record = VideoExportVersions::records(root.filePath("scratch")).value("TikTok");
        record.key = key;
        // Shifting the time after recording makes the file differ from its recorded stamp, so the
        // record no longer counts as intact.
        if (!intact)
            shiftModified(path, 3);
        return record;
    };
    struct Case {
        const char* name;
        QList<VideoExportRecord> index;
        std::optional<QString> previousKey;
        QString status;
    };
    // In the first case A and TikTok both match, and the own key wins although A sorts earlier. In
    // the second the own record is stale, so the first match by key is taken: B, though C is
    // listed before it. In the third B has the right fingerprint but a changed file, so the own
    // stale record is used. The fourth has no own record and falls back to the one whose key also
    // names TikTok.
    const QList<Case> cases{
        {"own intact match", {recorded("A", fingerprint, true), recorded("TikTok", fingerprint, true)}, "TikTok", "Unchanged"},
        {"first intact match by key", {recorded("TikTok", stale, true), recorded("C", fingerprint, true), recorded("B", fingerprint, true)}, "B", "Unchanged"},
        {"own record without a match", {recorded("TikTok", stale, true), recorded("B", fingerprint, false)}, "TikTok", "Updating"},
        {"a record sharing a destination", {recorded("Instagram Reels|TikTok", stale, true), recorded("YouTube", stale, true)}, "Instagram Reels|TikTok", "Updating"},
        {"nothing related", {recorded("YouTube", stale, true)}, std::nullopt, "New"},
    };
    for (const Case& test : cases) {
        QMap<QString, VideoExportRecord> index;
        for (const VideoExportRecord& record : test.index)
            index.insert(record.key, record);
        // Written directly, since record() takes the key from a profile and could not store these
        // combinations.
        StoredJson::writeFile(VideoExportVersions::indexURL(creation),
                              JsonCoding<QMap<QString, VideoExportRecord>>::write(index), -1);
        const VideoExportDecision decision = VideoExportVersions::decisions(design, creation)[tikTok.id()];
        // A decision without a predecessor compares as nullopt, which only the last case expects.
        EXPECT_EQ(decision.previous ? std::optional(decision.previous->key) : std::nullopt, test.previousKey) << test.name;
        EXPECT_EQ(decision.status(), test.status) << test.name;
    }
}

TEST_F(VideoExportVersionsTest, RecordRefusesAFileThatCannotBeVerifiedAndLeavesTheIndex)
{
    const VideoDesign design = project();
    // Fills the index and also creates the Exports folder, which the loop below passes as if it
    // were a movie.
    exportAll(design);
    const QByteArray before = readAll(VideoExportVersions::indexURL(creation));
    const QString empty = root.filePath("Exports/empty.mp4");
    writeFile(empty, {});
    for (const QString& path : {empty, root.filePath("Exports")}) {
        try {
            VideoExportVersions::record(QUrl::fromLocalFile(path), design.profiles().first(), QString(64, 'a'), creation);
            // Reached only if record() did not throw.
            ADD_FAILURE() << "recorded " << path.toStdString();
        } catch (const UserFacingError& error) {
            EXPECT_EQ(error.message(), "The export could not be verified.");
        }
    }
    // The index must be the same byte for byte: a refused file may not cost the records already
    // there.
    EXPECT_EQ(readAll(VideoExportVersions::indexURL(creation)), before);
    EXPECT_THROW(VideoExportVersions::record(QUrl::fromLocalFile(root.filePath("missing.mp4")), design.profiles().first(),
                                             QString(64, 'a'), creation),
                 UserFacingError);
}

TEST_F(VideoExportVersionsTest, AnUnreadableIndexReadsAsEmptyAndIsReplacedByTheNextRecord)
{
    const VideoDesign design = project();
    // Text that is no JSON, an array in place of the object, a record without `modified`, and a
    // byte count that is not whole. A single bad record makes the whole index read as empty, and
    // no exception reaches the caller.
    const QList<QByteArray> damaged{
        "not json",
        "[]",
        R"({"TikTok":{"key":"TikTok","fingerprint":"x","path":"/a","bytes":3}})",
        R"({"TikTok":{"key":"TikTok","fingerprint":"x","path":"/a","bytes":1.5,"modified":2}})",
    };
    for (const QByteArray& text : damaged) {
        writeFile(VideoExportVersions::indexURL(creation), text);
        EXPECT_TRUE(VideoExportVersions::records(creation).isEmpty()) << text.toStdString();
        EXPECT_EQ(statuses(design), every(design, "New")) << text.toStdString();
    }
    const VideoOutputProfile first = design.profiles().first();
    const QString path = root.filePath("Exports/one.mp4");
    writeFile(path, "movie");
    // The last damaged text is still in place here. The new record starts from an empty index and
    // overwrites it, so its key is the only one left.
    VideoExportVersions::record(QUrl::fromLocalFile(path), first, QString(64, 'b'), creation);
    const auto records = VideoExportVersions::records(creation);
    EXPECT_EQ(records.keys(), QList<QString>{VideoExportVersions::key(first)});
    // The length of the word movie, as written above.
    EXPECT_EQ(records.first().bytes, 5);
}

TEST_F(VideoExportVersionsTest, SourceFilesCountByStampIncludingRawSegmentsAndTitleFonts)
{
    VideoDesign design = project();
    const VideoOutputProfile tikTok = output(design, D::tikTok);

    // Another raw segment beside a RED clip, in any letter case.
    const QString red = root.filePath("red/A001_C001.R3D");
    writeFile(red, "raw");
    design.clips[0].source.path = red;
    const QString before = VideoExportVersions::fingerprint(design, tikTok);
    // Two calls without a change in between must agree, or the differences checked below would
    // prove nothing.
    EXPECT_EQ(VideoExportVersions::fingerprint(design, tikTok), before);
    // Its name continues that of the clip, A001_C001, and its extension is in small letters, so it
    // counts as a further segment.
    writeFile(root.filePath("red/A001_C001_002.r3d"), "more raw");
    const QString withSegment = VideoExportVersions::fingerprint(design, tikTok);
    EXPECT_NE(withSegment, before);
    writeFile(root.filePath("red/notes.txt"), "not a segment");
    EXPECT_EQ(VideoExportVersions::fingerprint(design, tikTok), withSegment);

    // A registered font file of a visible title.
    const QString fontSource = FontRegistry::shared().file(QStringLiteral("DejaVuSans")).value_or(QString());
    // A repeated run finds the copy of its first run registered, and gone.
    if (fontSource.isEmpty() || !QFile::exists(fontSource))
        GTEST_SKIP() << "no DejaVu Sans file to copy";
    const QString font = root.filePath("fonts/DejaVuSans-Test.ttf");
    QDir().mkpath(root.filePath("fonts"));
    ASSERT_TRUE(QFile::copy(fontSource, font));
    const QStringList names = FontRegistry::shared().postScriptNames(font);
    ASSERT_FALSE(names.isEmpty());
    // The registry keeps this file beyond the end of the test, while the temporary folder is
    // deleted. That is why the source is checked for existence above.
    FontRegistry::shared().registerFile(font);
    VideoTitle title;
    // The title takes the name only if the registry now answers it with the copy. Otherwise the
    // time shift below would touch a file that the title does not use.
    title.font = FontRegistry::shared().file(names.first()) == font ? names.first() : QString();
    if (title.font.isEmpty())
        GTEST_SKIP() << "the copy does not stand for its name";
    title.start = 0;
    title.end = 2;
    design.titles = {title};
    const QString withFont = VideoExportVersions::fingerprint(design, tikTok);
    // The bytes stay the same and only the modification time moves, which is enough because a font
    // counts by its file's stamp.
    shiftModified(font, 7);
    EXPECT_NE(VideoExportVersions::fingerprint(design, tikTok), withFont);
}

TEST_F(VideoExportVersionsTest, ATitleFontWhoseRegisteredFileIsGoneCountsByTheFaceDrawnInstead)
{
    VideoDesign design = project();
    const VideoOutputProfile tikTok = output(design, D::tikTok);
    VideoTitle title;
    title.font = QStringLiteral("DejaVuSans-Bold");
    title.start = 0;
    title.end = 2;
    design.titles = {title};
    const std::optional<QString> installed = FontRegistry::shared().file(title.font);
    if (!installed || !QFile::exists(*installed))
        GTEST_SKIP() << "no DejaVu Sans Bold file to copy";
    // The value to return to, taken while the name still stands for the installed file.
    const QString withInstalled = VideoExportVersions::fingerprint(design, tikTok);

    // An imported copy answers for the name until it is deleted outside the application.
    const QString copy = root.filePath("fonts/" + QString(64, 'c') + ".ttf");
    QDir().mkpath(root.filePath("fonts"));
    ASSERT_TRUE(QFile::copy(*installed, copy));
    FontRegistry::shared().registerFile(copy);
    ASSERT_EQ(FontRegistry::shared().file(title.font), copy);
    // The copy holds the same bytes as the installed file, so the shifted time makes sure that
    // their stamps differ.
    shiftModified(copy, 7);
    EXPECT_NE(VideoExportVersions::fingerprint(design, tikTok), withInstalled);
    ASSERT_TRUE(QFile::remove(copy));
    // With the copy gone the name falls back to the installed file and the earlier value returns.
    // A missing font file does not throw, unlike missing clip media.
    EXPECT_EQ(VideoExportVersions::fingerprint(design, tikTok), withInstalled);
    EXPECT_EQ(FontRegistry::shared().file(title.font), installed);
}

TEST_F(VideoExportVersionsTest, MissingMediaFailsTheFingerprintAndTheDecisions)
{
    VideoDesign design = project();
    design.clips[0].source.path = root.filePath("media/gone.mov");
    // Missing media is an error and not a status: both calls throw, so no output of such a design
    // is reported as New or Updating.
    EXPECT_THROW(VideoExportVersions::fingerprint(design, design.profiles().first()), UserFacingError);
    EXPECT_THROW(VideoExportVersions::decisions(design, creation), UserFacingError);
}

TEST_F(VideoExportVersionsTest, AnotherBuildVersionNeverCountsAsUnchanged)
{
    const VideoDesign design = project();
    exportAll(design);
    VideoExportVersions::setBuildVersion(QStringLiteral("2"));
    const QMap<QString, QString> after = statuses(design);
    // The version outlives this test, so it is put back as soon as the statuses are read and
    // before anything is checked.
    VideoExportVersions::setBuildVersion(QStringLiteral("tests"));
    EXPECT_EQ(after, every(design, "Updating"));
    // Neither the files nor the index were touched, so the records match again once the version is
    // back.
    EXPECT_EQ(statuses(design), every(design, "Unchanged"));
}
