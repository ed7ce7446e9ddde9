// Writes the seed inputs of every fuzzing target into <folder>/<target>/, made with the project's
// own writers wherever it has one, so the seeds follow the formats as they change.
// Usage: vt_fuzz_seeds <folder> <font folder>

#include "base/Clock.h"
#include "base/FileBookmark.h"
#include "base/StoredJson.h"
#include "base/UserDefaults.h"
#include "captions/CaptionSRT.h"
#include "editor/VideoExportVersions.h"
#include "import/MediaImportPreferences.h"
#include "library/CreationStore.h"
#include "model/CaptionStyles.h"
#include "model/CreatorPreferences.h"
#include "model/VideoDesign.h"
#include "planner/ContentStore.h"
#include "platform/plugins/Lv2BundleStamp.h"
#include "platform/plugins/Lv2CatalogIndex.h"
#include "platform/plugins/Lv2World.h"
#include "pluginrecords/AudioPluginInspection.h"
#include "pluginrecords/AudioPluginWorkerRequest.h"
#include "timeline/TimelineClipboard.h"
#include "timeline/TimelineViewSettings.h"

#include "support/MediaFixtures.h"
#include "support/TestImageFiles.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Both are shared by the functions below. main points seeds at the output folder before the first
// seed is written, while work exists before main starts and holds the files that the writers need
// on disk.
QDir seeds;
QTemporaryDir work;

// Ends the program with status 1. std::exit still destroys objects of static duration, so the
// temporary folder in work is removed, but local objects of the callers are not unwound.
[[noreturn]] void fail(const QString& what)
{
    std::fprintf(stderr, "vt_fuzz_seeds: %s\n", qPrintable(what));
    std::exit(1);
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1").arg(path));
    return file.readAll();
}

// Stores one input under the target's folder. The target text must equal the name given to
// VT_FUZZ_TARGET, since the regression test finds seeds by that name. Writing the same name twice
// for a target keeps the later bytes.
void seed(const char* target, const QString& name, const QByteArray& bytes)
{
    const QString folder = seeds.filePath(QString::fromLatin1(target));
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(name));
    // A short write counts as a failure too: write returns the number of bytes taken, or -1 on an
    // error, and neither may differ from the full size unnoticed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail(QStringLiteral("cannot write %1").arg(file.fileName()));
}

// Makes the parent folder of the path but not the path itself. A caller that needs a folder at the
// path, as the export block does, must still create it.
QString workPath(const QString& name)
{
    const QString path = QDir(work.path()).filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

const FakeClock clock;

// Each block lets the real store write its file inside the work folder and then copies the bytes
// into a seed. The blocks are independent, but within a block the saving must come before the
// reading.
void documents()
{
    {
        const QString root = workPath(QStringLiteral("creations/library"));
        CreationStore store(QUrl::fromLocalFile(root), clock);
        store.save(CreationProject(QStringLiteral("Launch video"), CreationKind::video, clock));
        store.save(CreationProject(QStringLiteral("Tour poster"), CreationKind::graphic, clock));
        // The creations target writes its input under this same file name, so the seed is the
        // index just as the store reads it.
        seed("creations", QStringLiteral("library.json"), readAll(QDir(root).filePath(QStringLiteral("projects-v1.json"))));
    }
    {
        const QString path = workPath(QStringLiteral("plan/content-plan-v1.json"));
        ContentStore store(QUrl::fromLocalFile(path), clock);
        ContentCampaign campaign;
        campaign.title = QStringLiteral("Single release");
        store.saveCampaign(campaign);
        ContentPost post;
        // Ties the post to the campaign saved above, so the plan holds a reference between its two
        // kinds of record and not just two unrelated entries.
        post.campaignID = campaign.id;
        post.title = QStringLiteral("Teaser");
        post.caption = QStringLiteral("Out Friday");
        post.plannedDay = QStringLiteral("2026-03-14");
        post.kind = ContentKind::video;
        post.destinations = {ContentDestination::tikTok, ContentDestination::instagram};
        store.savePost(post);
        seed("content_plan", QStringLiteral("plan.json"), readAll(path));
    }
    {
        const QString path = workPath(QStringLiteral("settings/settings.ini"));
        {
            const auto defaults = std::make_shared<SettingsUserDefaults>(path);
            // writeHeightRatios below is handed no store, so the file-backed defaults have to be
            // the standard ones while it runs for its values to land in settings.ini.
            UserDefaults::setStandard(defaults);
            defaults->setValue(CreatorPreferences::previewQualityKey, 720);
            defaults->setValue(QStringLiteral("creator.timelineShortEdge"), 2160);
            defaults->setValue(QStringLiteral("creator.timelineFPS"), 60);
            defaults->setValue(TimelineViewSettings::thumbnailsKey, false);
            defaults->setValue(TimelineViewSettings::trackHeightKey, 64.5);
            TimelineViewSettings::writeHeightRatios({{QStringLiteral("video"), 1.5}, {QStringLiteral("audio"), 0.75}});
            MediaImportPreferences().save(*defaults);
            // Puts in-memory defaults back, so that later seeds do not write to this file. The
            // local pointer goes at the closing brace, and only after that is the file read.
            UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
        }
        seed("settings", QStringLiteral("settings.ini"), readAll(path));
    }
    {
        const QString file = workPath(QStringLiteral("bookmarks/clip.mov"));
        // Opening for writing creates an empty file, so that the bookmark is taken of something
        // that exists. The temporary QFile closes it again at the end of the statement.
        QFile(file).open(QIODevice::WriteOnly);
        seed("bookmarks", QStringLiteral("file"), FileBookmark::data(file));
        seed("bookmarks", QStringLiteral("folder"), FileBookmark::data(QFileInfo(file).absolutePath()));
    }
    {
        const QString folder = workPath(QStringLiteral("exports"));
        QDir().mkpath(folder);
        const QString movie = QDir(folder).filePath(QStringLiteral("export.mp4"));
        QFile out(movie);
        if (!out.open(QIODevice::WriteOnly) || out.write("movie") != 5)
            fail(QStringLiteral("cannot write %1").arg(movie));
        // Closing flushes the five bytes, so the movie is complete on disk before its URL is
        // handed to record.
        out.close();
        const VideoDesign design = VideoDesign::hookTemplate(QStringLiteral("Hook"));
        // Adds one record for each output profile of the template. All of them name the same movie
        // but carry the fingerprint of their own profile. The clipboard and export_records targets
        // use the same kind of template design.
        for (const VideoOutputProfile& profile : design.profiles())
            VideoExportVersions::record(QUrl::fromLocalFile(movie), profile,
                                        VideoExportVersions::fingerprint(design, profile), folder);
        seed("export_records", QStringLiteral("index.json"), readAll(VideoExportVersions::indexURL(folder)));
    }
}

void clipboard()
{
    // The clipboard target reads each input both as paste data and as dropped text. This seed
    // suits the first reading and the caption-style seed suits the second.
    seed("clipboard", QStringLiteral("hook"), TimelineClipboard(VideoDesign::hookTemplate(QStringLiteral("Hook"))).encode());
    seed("clipboard", QStringLiteral("caption-style"), CaptionStyles::dragPayload(allCases<CaptionStyle>().constFirst()).toUtf8());
}

void captionsAndTables()
{
    // The second cue has a line break inside its text, so the seed covers a cue of more than one
    // text line.
    seed("captions", QStringLiteral("encoded.srt"),
         CaptionSRT::encode({{0.5, 1.75, QStringLiteral("Hello")}, {2, 3.5, QStringLiteral("Two\nlines")}}).toUtf8());
    // The byte order mark is a literal of its own because a hex escape takes in every hex digit
    // that follows: joined up, \xBF1 would be read as one escape too large for a char. The text is
    // written by hand to bring in CRLF line ends, markup, coordinates after the times and a brace
    // tag.
    seed("captions", QStringLiteral("tags.srt"),
         "\xEF\xBB\xBF" "1\r\n00:00:01,000 --> 00:00:02,500\r\n<i>Soft</i> <font color=\"#ff0000\">red</font>\r\n\r\n"
         "2\r\n00:00:03,000 --> 00:00:04,000 X1:10 X2:20\r\n{\\an8}Top\r\n");

    // A three-dimensional table of size 2 needs 2 x 2 x 2 = 8 rows, which is where the loop's
    // bound comes from. The two numbers must change together.
    QByteArray cube = "TITLE \"Warm\"\n# comment\nLUT_3D_SIZE 2\nDOMAIN_MIN 0 0 0\nDOMAIN_MAX 1 1 1\n";
    // The bits of i give the three columns, with the first column changing fastest as the .cube
    // format orders its rows. For i = 5, binary 101, the row is "1 0 0.9", and i = 0 gives "0 0
    // 0".
    for (int i = 0; i < 8; ++i)
        cube += QByteArray::number(i & 1) + ' ' + QByteArray::number((i >> 1) & 1) + ' ' + QByteArray::number(0.9 * ((i >> 2) & 1)) + '\n';
    seed("cube_lut", QStringLiteral("warm.cube"), cube);
}

// An effect with stereo audio, a control with labelled steps and a factory preset, in one manifest.
const QByteArray effectManifest = R"(@prefix lv2: <http://lv2plug.in/ns/lv2core#> .
@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .
@prefix pset: <http://lv2plug.in/ns/ext/presets#> .
@prefix units: <http://lv2plug.in/ns/extensions/units#> .
@prefix doap: <http://usefulinc.com/ns/doap#> .
@prefix foaf: <http://xmlns.com/foaf/0.1/> .

<urn:vellumtide:fuzz#gain>
    a lv2:Plugin , lv2:AmplifierPlugin ;
    lv2:binary <fuzz.so> ;
    doap:name "Fuzz Gain" ;
    doap:maintainer [ foaf:name "Fuzz" ] ;
    lv2:optionalFeature lv2:hardRTCapable ;
    lv2:port [ a lv2:AudioPort , lv2:InputPort ; lv2:index 0 ; lv2:symbol "in_l" ; lv2:name "In L" ] ,
             [ a lv2:AudioPort , lv2:InputPort ; lv2:index 1 ; lv2:symbol "in_r" ; lv2:name "In R" ] ,
             [ a lv2:AudioPort , lv2:OutputPort ; lv2:index 2 ; lv2:symbol "out_l" ; lv2:name "Out L" ] ,
             [ a lv2:AudioPort , lv2:OutputPort ; lv2:index 3 ; lv2:symbol "out_r" ; lv2:name "Out R" ] ,
             [ a lv2:ControlPort , lv2:InputPort ; lv2:index 4 ; lv2:symbol "gain" ; lv2:name "Gain" ;
               lv2:default 0.0 ; lv2:minimum -24.0 ; lv2:maximum 12.0 ; units:unit units:db ] ,
             [ a lv2:ControlPort , lv2:InputPort ; lv2:index 5 ; lv2:symbol "mode" ; lv2:name "Mode" ;
               lv2:default 0 ; lv2:minimum 0 ; lv2:maximum 2 ; lv2:portProperty lv2:integer , lv2:enumeration ;
               lv2:scalePoint [ rdfs:label "Soft" ; rdf:value 0 ] , [ rdfs:label "Hard" ; rdf:value 1 ] ] ,
             [ a lv2:ControlPort , lv2:OutputPort ; lv2:index 6 ; lv2:symbol "latency" ; lv2:name "Latency" ;
               lv2:designation lv2:latency ; lv2:portProperty lv2:reportsLatency ] .

<urn:vellumtide:fuzz#loud>
    a pset:Preset ;
    lv2:appliesTo <urn:vellumtide:fuzz#gain> ;
    rdfs:label "Loud" ;
    lv2:port [ lv2:symbol "gain" ; pset:value 6.0 ] , [ lv2:symbol "mode" ; pset:value 1 ] .
)";

// Makes the plug-in description seed first, then the exchange seeds. The same manifest is also
// laid out as a bundle on disk, so that the inspection and the listing come from a real scan of
// it. The bundle must be complete before Lv2World and Lv2BundleStamp read the folder.
void plugins()
{
    QByteArray manifest = effectManifest;
    // The scale points use rdf:value, and Turtle needs a prefix declared before its use. The doap
    // line occurs once in the text, so exactly one rdf line is put in ahead of it.
    manifest.replace("@prefix doap:", "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n@prefix doap:");
    seed("plugin_descriptions", QStringLiteral("effect.ttl"), manifest);

    AudioPluginSlot slot;
    slot.name = QStringLiteral("Fuzz Gain");
    slot.componentType = AudioPluginSlot::effectComponentType;
    slot.componentSubType = 0x6761696e;
    slot.componentManufacturer = 0x46757a7a;
    // The key is the index of the "gain" port written as text, the same form the inspection below
    // gives its parameters. The value lies inside that port's range of -24 to 12.
    slot.parameterValues.insert(QStringLiteral("4"), -3.5f);
    // Refers to the preset numbered 0, which the inspection below lists as "Loud".
    slot.factoryPreset = 0;
    const AudioPluginWorkerRequest inspect{AudioPluginWorkerRequest::inspectOperation, slot, std::nullopt, std::nullopt};
    // The first byte tells the kinds of exchange apart: 0 for a request, 1 for a result and 2 for
    // a catalogue index. It is added as a char, so the zero byte is kept; as a string literal,
    // "\0" would add nothing.
    seed("plugin_exchange", QStringLiteral("request-inspect"), '\0' + StoredJson::encode(inspect, -1));
    // Fills the fields that the inspect request leaves empty. workPath makes only the folders
    // around these paths, not the sound files. The paths lie in the temporary folder, so the bytes
    // of this seed differ from run to run.
    const AudioPluginWorkerRequest render{AudioPluginWorkerRequest::renderOperation, slot,
                                          workPath(QStringLiteral("exchange/in.wav")), workPath(QStringLiteral("exchange/out.wav")),
                                          {workPath(QStringLiteral("lv2/unreadable.lv2"))}};
    seed("plugin_exchange", QStringLiteral("request-render"), '\0' + StoredJson::encode(render, -1));

    // The inspection and the kept listing of the effect above, as the worker and the catalogue write them.
    const QString bundle = workPath(QStringLiteral("lv2/fuzz.lv2/manifest.ttl"));
    QFile description(bundle);
    if (!description.open(QIODevice::WriteOnly) || description.write(manifest) != manifest.size())
        fail(QStringLiteral("cannot write %1").arg(bundle));
    // The scan below reads the manifest from disk, so its buffered bytes must be flushed first.
    description.close();
    // Creates an empty file at the name that the manifest gives as lv2:binary, which completes the
    // bundle's layout.
    QFile(workPath(QStringLiteral("lv2/fuzz.lv2/fuzz.so"))).open(QIODevice::WriteOnly);
    const QString searchPath = workPath(QStringLiteral("lv2"));
    const QList<Lv2Plugin> effects = Lv2World(searchPath).effects();
    // Stops here when the scan finds nothing, because constFirst below needs a list that is not
    // empty.
    if (effects.isEmpty())
        fail(QStringLiteral("the seed description lists no effect"));

    AudioPluginInspection inspection;
    inspection.name = slot.name;
    for (const Lv2Port& port : effects.constFirst().ports) {
        // Keeps only the controls a user can set. Of the manifest's seven ports, 0 to 3 are audio
        // and 6 is an output, which leaves 4 (gain) and 5 (mode). A limit or default that a port
        // lacks falls back to 0, 1 and 0.
        if (port.kind == Lv2Port::Kind::control && port.input)
            inspection.parameters.append(AudioPluginParameter{QString::number(port.index), port.name, port.minimum.value_or(0),
                                                              port.maximum.value_or(1), port.defaultValue.value_or(0),
                                                              port.unit, std::nullopt});
    }
    inspection.presets = {{0, QStringLiteral("Loud")}};
    inspection.latency = 0.0125;
    seed("plugin_exchange", QStringLiteral("result"), '\1' + StoredJson::encode(inspection, -1));

    const QString indexFolder = workPath(QStringLiteral("lv2-index"));
    // Sends the index into the work folder for as long as the listing is written and read back.
    // The override is global state, so it is cleared again at the end of the function.
    Lv2CatalogIndex::setFolderOverride(indexFolder);
    const Lv2BundleStamp stamp = Lv2BundleStamp::read(searchPath);
    if (!Lv2CatalogIndex::write(QStringLiteral("$PATH"), stamp, Lv2Listing{effects, {}, std::nullopt}))
        fail(QStringLiteral("cannot keep the listing"));
    QByteArray kept = readAll(Lv2CatalogIndex::filePath(QStringLiteral("$PATH")));
    // The digest belongs to the bundle made in this run, so the seed carries the fixed text $STAMP
    // in its place, just as $PATH serves as the search path.
    kept.replace(stamp.digest().toUtf8(), "$STAMP");
    seed("plugin_exchange", QStringLiteral("catalogue-index"), '\2' + kept);
    Lv2CatalogIndex::setFolderOverride(std::nullopt);
}

// The fixtures write to files, so each one goes through the work folder before its bytes become a
// seed. Together they cover sound alone, a movie with a sound track and an animated picture.
void media()
{
    const QString wav = workPath(QStringLiteral("media/tone.wav"));
    MediaFixtures::writeAudioFile(wav, AudioFileType::wav, 8000, 1, MediaFixtures::tone(400, 1, 8000));
    seed("media", QStringLiteral("tone.wav"), readAll(wav));
    const QString caf = workPath(QStringLiteral("media/tone.caf"));
    MediaFixtures::writeAudioFile(caf, AudioFileType::caf, 48000, 2, MediaFixtures::tone(300, 2));
    seed("media", QStringLiteral("tone.caf"), readAll(caf));
    const QString movie = workPath(QStringLiteral("media/movie.mov"));
    MediaFixtures::writeMovie(movie, {MediaFixtures::pcmTrack(1, MediaFixtures::tone(800, 1))}, 3);
    seed("media", QStringLiteral("movie.mov"), readAll(movie));
    MediaFixtures::VideoSpec gif;
    gif.width = 16;
    gif.height = 8;
    gif.frames = 3;
    gif.encoder = "gif";
    // FFmpeg's GIF encoder takes 8-bit formats such as this one, not the planar YUV that is usual
    // for video.
    gif.pixelFormat = AV_PIX_FMT_RGB8;
    const QString gifPath = workPath(QStringLiteral("media/clip.gif"));
    MediaFixtures::writeVideo(gifPath, gif);
    seed("media", QStringLiteral("clip.gif"), readAll(gifPath));
}

// Encodes the picture in memory. The buffer writes straight into bytes, so they are complete once
// write succeeds. A quality of -1 leaves the choice to Qt's writer for that format.
QByteArray written(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image))
        fail(QStringLiteral("cannot write a %1 picture: %2").arg(QString::fromLatin1(format), writer.errorString()));
    return bytes;
}

void pictures()
{
    QImage picture(12, 8, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is filled before painting. The two rectangles then
    // leave three levels of alpha: opaque on the left, 128 in the middle rows on the right, and 0
    // above and below those.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.fillRect(0, 0, 6, 8, QColor(200, 40, 40));
    painter.fillRect(6, 2, 6, 4, QColor(20, 90, 220, 128));
    // Painting must end before the image is encoded or converted.
    painter.end();
    seed("pictures", QStringLiteral("picture.png"), written(picture, "png"));
    // JPEG stores no alpha, so the picture is first brought to a format without it.
    seed("pictures", QStringLiteral("picture.jpg"), written(picture.convertToFormat(QImage::Format_RGB32), "jpeg", 60));
    seed("pictures", QStringLiteral("picture.bmp"), written(picture, "bmp"));
    // WebP support comes from an optional Qt plug-in. Without it this one seed is left out and the
    // run still succeeds.
    if (QImageWriter::supportedImageFormats().contains("webp"))
        seed("pictures", QStringLiteral("picture.webp"), written(picture, "webp", 50));
    seed("pictures", QStringLiteral("frames.gif"), TestImageFiles::gif(4, 3, {{QColor(255, 0, 0), 10}, {QColor(0, 0, 255), 20}}));
}

// The smallest font file in the folder.
void fonts(const QString& folder)
{
    QString smallest;
    qint64 size = 0;
    QDirIterator files(folder, {QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo file(files.next());
        // The first file is always taken, and later ones only when strictly smaller, so a tie
        // keeps the one found first. Sizes of 40, 25 and 25 select the second file.
        if (smallest.isEmpty() || file.size() < size)
            smallest = file.filePath(), size = file.size();
    }
    if (smallest.isEmpty())
        fail(QStringLiteral("no font file in %1").arg(folder));
    seed("fonts", QFileInfo(smallest).fileName(), readAll(smallest));
}

void serviceAnswers()
{
    // The two entries differ where a reader may branch: an id in upper and in lower case, an
    // artist that is text and one that is null, and a title with a slash and a final dot.
    seed("service_answers", QStringLiteral("songs.json"),
         R"({"songs":[{"id":"0D4C1F3E-9B2A-4C7D-8E6F-1A2B3C4D5E6F","title":"Night Drive","artist_name":"Vell"},)"
         R"({"id":"1e2d3c4b-5a69-4788-9706-a5b4c3d2e1f0","title":"Intro / Outro.","artist_name":null}],"hasMore":true})");
    // Plain text rather than JSON, so the same target also starts from a bare address with a
    // query.
    seed("service_answers", QStringLiteral("location"), "https://cdn.example.net/songs/night-drive.mp3?token=abc");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: vt_fuzz_seeds <folder> <font folder>\n");
        return 2;
    }
    // Qt picks its platform while the application is constructed, so this must come first. A value
    // already set by the caller is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QGuiApplication application(argc, argv);
    // Comes before any seed is made, so that code using the standard defaults meets an empty store
    // in memory and not the user's settings.
    UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
    if (!work.isValid())
        fail(QStringLiteral("no temporary folder"));
    seeds = QDir(QString::fromLocal8Bit(argv[1]));
    // Deletes everything in the output folder, so seeds of an earlier run do not linger. The
    // argument must therefore name a folder that holds nothing else worth keeping.
    seeds.removeRecursively();
    QDir().mkpath(seeds.path());

    documents();
    clipboard();
    captionsAndTables();
    plugins();
    media();
    pictures();
    fonts(QString::fromLocal8Bit(argv[2]));
    serviceAnswers();
    return 0;
}
