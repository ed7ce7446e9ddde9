/*
 * Tells whether an output has to be exported again by hashing what its file is made from and
 * comparing the hash with an index kept in the creation folder. The hash is taken from a reduced
 * copy of the design, the stamps of the media and font files, and the engine text. A decision
 * pairs that hash with the most fitting index record, and the record counts as unchanged only
 * while its file still has the recorded size and modification time. A file therefore has to be
 * completely written before it is recorded. The index is read from disk anew by each call that
 * needs it, so only the build version is held in memory.
 */
#include "VideoExportVersions.h"

#include "editor/VideoBuildVersion.h"

#include "model/VideoEditorError.h"

#include "platform/text/FontRegistry.h"

#include "base/Hashing.h"
#include "base/NumberText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

#include <fontconfig/fontconfig.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// 2001-01-01 00:00:00 UTC in seconds since 1970.
constexpr qint64 referenceEpoch = 978307200;

// What one statx call tells of a file; absent where the file system does not say.
struct FileAttributes {
    bool regular = false;
    std::optional<qint64> size;
    std::optional<statx_timestamp> modified;
    std::optional<statx_timestamp> created;
};

// Throws UserFacingError naming the file when the query fails.
FileAttributes attributes(const QString& path)
{
    struct statx buffer {};
    const QByteArray encoded = QFile::encodeName(path);
    // With flags 0 a symbolic link is followed, so type, size and times are those of its target.
    if (statx(AT_FDCWD, encoded.constData(), 0, STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_BTIME, &buffer) != 0) {
        // Saved before the string work below, which could overwrite errno.
        const int code = errno;
        throw UserFacingError(QStringLiteral("“%1” could not be read: %2.")
                                  .arg(QFileInfo(path).fileName(), QString::fromLocal8Bit(std::strerror(code))));
    }
    FileAttributes result;
    // stx_mask tells which fields the file system filled in. A field without its bit stays absent
    // instead of reading as zero.
    result.regular = (buffer.stx_mask & STATX_TYPE) && S_ISREG(buffer.stx_mode);
    if (buffer.stx_mask & STATX_SIZE)
        result.size = qint64(buffer.stx_size);
    if (buffer.stx_mask & STATX_MTIME)
        result.modified = buffer.stx_mtime;
    if (buffer.stx_mask & STATX_BTIME)
        result.created = buffer.stx_btime;
    return result;
}

double secondsSince1970(const statx_timestamp& time)
{
    return double(time.tv_sec) + double(time.tv_nsec) / 1e9;
}

// The one conversion of a modification time into the index's clock; record and reusableURL compare
// its results for exact equality.
double secondsSince2001(const statx_timestamp& time)
{
    // The epoch is subtracted as an integer before the conversion, so the smaller number leaves
    // more bits of the double for the fraction. For example, 978307201 s and 500000000 ns give
    // 1.5.
    return double(time.tv_sec - referenceEpoch) + double(time.tv_nsec) / 1e9;
}

// "<size>|<modified>|<created>", times in seconds since 1970; -1 and -1.0 where unknown.
QString fileStamp(const QString& path)
{
    // The stamp stands in for the content, which is not read: touching a file changes its stamp
    // even when its bytes stay the same.
    const FileAttributes file = attributes(path);
    const auto time = [](const std::optional<statx_timestamp>& value) {
        return NumberText::format(value ? secondsSince1970(*value) : -1.0);
    };
    return QStringLiteral("%1|%2|%3").arg(QString::number(file.size.value_or(-1)), time(file.modified), time(file.created));
}

// The file the text layout draws the font name from at size 20: a face the font registry knows,
// else fontconfig's match for the name as a family.
std::optional<QString> fontFile(const QString& name)
{
    if (std::optional<QString> registered = FontRegistry::shared().file(name))
        return registered;
    // Serialises the fontconfig calls made here, which share the current configuration that the
    // nullptr arguments select.
    static QMutex lock;
    const QMutexLocker locker(&lock);
    std::optional<QString> found;
    FcPattern* pattern = FcPatternCreate();
    const QByteArray family = name.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
    FcPatternAddDouble(pattern, FC_SIZE, 20);
    // FcFontMatch expects both substitutions to have been applied. Without them, aliases such as
    // sans-serif and properties left unset would not steer the match.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* file = nullptr;
        // The string belongs to the match, so it is copied into found before the match is
        // destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            found = QFile::decodeName(reinterpret_cast<const char*>(file));
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

// An absent scope serves every destination, an empty one serves none.
bool servesAny(const std::optional<QSet<VideoDestination>>& scope, const QList<VideoDestination>& destinations)
{
    if (!scope)
        return true;
    return std::any_of(destinations.cbegin(), destinations.cend(),
                       [&](VideoDestination destination) { return scope->contains(destination); });
}

// The value stored under the first key present, else the fallback.
template <typename T>
T firstPresent(const QMap<QString, T>& map, std::initializer_list<QString> keys, const T& fallback)
{
    for (const QString& key : keys) {
        if (const auto found = map.constFind(key); found != map.cend())
            return *found;
    }
    return fallback;
}

// Returned by reference so that setBuildVersion can replace the very string that engine reads.
QString& buildVersion()
{
    static QString version = QStringLiteral("tests");
    return version;
}

} // namespace

// ---- records and decisions ----

std::optional<QUrl> VideoExportRecord::reusableURL() const
{
    try {
        const FileAttributes file = attributes(path);
        // An absent size never equals a number, so a file of unknown size is not reusable. A
        // missing file makes attributes throw, which ends in the same answer.
        if (file.regular && bytes > 0 && file.size == bytes && file.modified
            && secondsSince2001(*file.modified) == modified)
            return QUrl::fromLocalFile(path);
    } catch (const UserFacingError&) {
    }
    return std::nullopt;
}

VideoExportRecord VideoExportRecord::fromJson(const JsonReader& reader)
{
    VideoExportRecord record;
    record.key = reader.read<QString>("key");
    record.fingerprint = reader.read<QString>("fingerprint");
    record.path = reader.read<QString>("path");
    record.bytes = reader.read<qint64>("bytes");
    record.modified = reader.read<double>("modified");
    return record;
}

Json VideoExportRecord::toJson() const
{
    return JsonWriter()
        .put("key", key)
        .put("fingerprint", fingerprint)
        .put("path", path)
        .put("bytes", bytes)
        .put("modified", modified)
        .take();
}

// The previous record may come from other inputs, since decisions also hands out outdated ones.
// The fingerprints are compared first, so the file is looked up only when they agree.
std::optional<QUrl> VideoExportDecision::unchangedURL() const
{
    if (!previous || previous->fingerprint != fingerprint)
        return std::nullopt;
    return previous->reusableURL();
}

// Looks at the disk on each call: the text turns from Unchanged to Updating once the previous file
// is deleted or altered.
QString VideoExportDecision::status() const
{
    if (unchangedURL())
        return QStringLiteral("Unchanged");
    return previous ? QStringLiteral("Updating") : QStringLiteral("New");
}

namespace VideoExportVersions {

QString indexURL(const QString& directory)
{
    return QDir(directory).filePath(QStringLiteral("export-versions.json"));
}

QMap<QString, VideoExportRecord> records(const QString& directory)
{
    QFile file(indexURL(directory));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    try {
        const Json json = StoredJson::parse(file.readAll());
        return JsonCoding<QMap<QString, VideoExportRecord>>::read(json, JsonPath());
    } catch (const UserFacingError&) {
        // A damaged index costs a fresh export instead of an error, because decisions then finds
        // nothing to reuse.
        return {};
    }
}

QString key(const VideoOutputProfile& profile)
{
    QStringList names;
    for (VideoDestination destination : profile.destinations)
        names.append(rawValue(destination));
    // Sorting makes the key independent of the order in which the destinations are listed: b, a
    // and a, b both give a|b.
    std::sort(names.begin(), names.end());
    return names.join(QLatin1Char('|'));
}

// Gathers the clips, titles and graphics of this output, moves their per-output values to fixed
// names, gives fields that must not count a constant value, and hashes the result with the file
// stamps. Designs that differ only in the neutralised fields get equal fingerprints. A field may
// be neutralised here only if it cannot alter the exported file; otherwise an outdated file would
// pass as unchanged.
QString fingerprint(const VideoDesign& design, const VideoOutputProfile& profile)
{
    const QString profileID = profile.id();
    const QString aspectID = rawValue(profile.settings.aspect);

    QList<VideoClip> clips;
    for (VideoClip clip : design.clips) {
        // A clip scoped to other destinations is left out entirely, so editing it does not make
        // this output outdated.
        if (clip.destinationScope && (clip.destinationScope->isEmpty() || !servesAny(clip.destinationScope, profile.destinations)))
            continue;
        // The most specific framing wins: the one for the profile, then for its settings, then for
        // its aspect. It is stored under one fixed name, so equal framings hash equally whichever
        // key supplied them.
        const VideoFraming framing = firstPresent(clip.frames, {profileID, profile.settings.key(), aspectID},
                                                  VideoFraming(true, 0.5, 0.5, 1, 0, 0, 0));
        clip.frames = {{QStringLiteral("render"), framing}};
        clip.destinationScope.reset();
        clip.attributeGroupID.reset();
        clip.attributesLinked.reset();
        clip.linkedAV = false;
        clips.append(clip);
    }

    const QString shared = VideoTextLayout::sharedKey;
    QList<VideoTitle> titles;
    QMap<QString, VideoVisualEffects> titleEffects;
    for (VideoTitle title : design.visibleTitles(profileID)) {
        // Only the layout in effect here is kept, so moving a title in another output leaves this
        // hash alone.
        title.layouts = {{shared, firstPresent(title.layouts, {profileID, shared}, VideoTextLayout())}};
        title.pieceLinkID.reset();
        title.rememberedTrackCaptionStyle.reset();
        title.rememberedTrackAppearance.reset();
        title.followsProjectStyle.reset();
        title.textPreset.reset();
        title.textPresetEnabled.reset();
        title.captionStyleBaseline.reset();
        title.appliedCaptionStyle.reset();
        title.destinationScope.reset();
        title.variants.reset();
        // Resolved against the full design and hashed as a map of their own, because the copy
        // below loses its title tracks.
        titleEffects.insert(StoredJson::uuidText(title.id),
                            design.titleEffects(title.id).value_or(VideoVisualEffects(true, 0, 1, 1, 0, 0)));
        titles.append(title);
    }

    QList<VideoGraphic> graphics;
    for (VideoGraphic graphic : design.visibleGraphics(profileID)) {
        graphic.layouts = {{shared, firstPresent(graphic.layouts, {profileID, shared}, VideoGraphicLayout())}};
        graphic.destinationScope.reset();
        graphic.variants.reset();
        graphics.append(graphic);
    }

    VideoDesign copy = design;
    copy.hookSession.reset();
    copy.titleTracks.clear();
    copy.hiddenOverlayTracks.clear();
    copy.clips = clips;
    copy.titles = titles;
    copy.graphics = graphics;
    copy.destinations.clear();
    copy.combinedPreviewPlatforms.clear();
    copy.previewOrder.clear();
    copy.overrides.clear();
    copy.projectStyles.clear();
    // Only the style in effect for this profile is kept, so restyling another output does not
    // count.
    if (const std::optional<VideoProjectStyle> style = design.projectStyle(profileID))
        copy.projectStyles.insert(QStringLiteral("render"), *style);
    copy.bypassedProjectStyles.clear();
    copy.previewShortEdge = 0;
    copy.previewPresentation = CreatorPreviewPresentation::multiformat;
    copy.hiddenPreviewProfiles.clear();
    copy.separateDestinations.clear();
    copy.unlinkedDestinations.clear();
    copy.magneticEnabled = false;
    copy.snap = TimelineSnapSettings();

    // The map writes the stamps in path order and holds a file once however many clips use it, so
    // the order in which they are collected has no effect on the hash.
    QMap<QString, QString> sources;
    QList<VideoMediaReference> media;
    for (const VideoClip& clip : clips)
        media.append(clip.source);
    // Audio clips are taken from the whole design, without a filter by destination.
    for (const VideoAudioClip& clip : design.audio)
        media.append(clip.source);
    for (const VideoGraphic& graphic : graphics) {
        if (graphic.source)
            media.append(*graphic.source);
    }
    for (const VideoMediaReference& reference : media) {
        const QString path = reference.resolve().toLocalFile();
        sources.insert(path, fileStamp(path));
        if (!reference.isRED())
            continue;
        // For such a reference, every entry beside it with the suffix r3d, in upper or lower case,
        // is stamped too. A neighbour that is added, removed or changed thus alters the hash.
        const QFileInfoList entries = QFileInfo(path).absoluteDir().entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& entry : entries) {
            if (entry.suffix().toLower() == QLatin1String("r3d"))
                sources.insert(entry.absoluteFilePath(), fileStamp(entry.absoluteFilePath()));
        }
    }
    QSet<QString> fonts;
    for (const VideoTitle& title : titles) {
        if (fonts.contains(title.font))
            continue;
        fonts.insert(title.font);
        // A replaced font file can change the drawn text without any edit of the design, so it is
        // stamped like media. A font without a known file counts only through its name in the
        // title.
        if (const std::optional<QString> file = fontFile(title.font))
            sources.insert(*file, fileStamp(*file));
    }

    Json inputs = Json::object();
    // A new build version changes every fingerprint, so files exported by another build no longer
    // pass as unchanged.
    inputs["engine"] = JsonCoding<QString>::write(engine());
    inputs["settings"] = profile.settings.toJson();
    // Measured on the full design, not on the copy, whose clip list may be shorter.
    inputs["duration"] = JsonCoding<double>::write(design.duration());
    inputs["design"] = copy.toJson();
    inputs["titleEffects"] = JsonCoding<QMap<QString, VideoVisualEffects>>::write(titleEffects);
    inputs["sources"] = JsonCoding<QMap<QString, QString>>::write(sources);
    return Hashing::sha256Hex(StoredJson::serialize(inputs, -1));
}

// Looks for a record in falling order of preference: the profile's own with an equal fingerprint
// and an intact file, any other that meets both conditions, the profile's own though outdated, and
// last one that shares a destination. The first two lead to Unchanged, the other two to Updating,
// and no record at all to New.
QMap<QString, VideoExportDecision> decisions(const VideoDesign& design, const QString& directory)
{
    const QMap<QString, VideoExportRecord> index = records(directory);
    // QMap keeps its keys in character-code order, and each record's key is its member name.
    QList<VideoExportRecord> candidates = index.values();
    // The searches below take the first match, so a fixed order makes the choice among several
    // records repeatable.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const VideoExportRecord& a, const VideoExportRecord& b) { return a.key < b.key; });

    QMap<QString, VideoExportDecision> result;
    for (const VideoOutputProfile& profile : design.profiles()) {
        VideoExportDecision decision;
        decision.fingerprint = fingerprint(design, profile);
        const QString own = key(profile);
        const std::optional<VideoExportRecord> exact =
            index.contains(own) ? std::optional(index.value(own)) : std::nullopt;
        if (exact && exact->fingerprint == decision.fingerprint && exact->reusableURL()) {
            decision.previous = exact;
        } else {
            // The keys need not agree here: an output whose inputs hash equally can take over the
            // file made for another one.
            for (const VideoExportRecord& candidate : std::as_const(candidates)) {
                if (candidate.fingerprint == decision.fingerprint && candidate.reusableURL()) {
                    decision.previous = candidate;
                    break;
                }
            }
        }
        if (!decision.previous)
            decision.previous = exact;
        if (!decision.previous) {
            // Covers outputs whose set of destinations has changed. A record with the key a|b is
            // still the predecessor of a profile that now serves only b.
            QSet<QString> served;
            for (VideoDestination destination : profile.destinations)
                served.insert(rawValue(destination));
            for (const VideoExportRecord& candidate : std::as_const(candidates)) {
                const QStringList pieces = candidate.key.split(QLatin1Char('|'));
                if (std::any_of(pieces.cbegin(), pieces.cend(), [&](const QString& piece) { return served.contains(piece); })) {
                    decision.previous = candidate;
                    break;
                }
            }
        }
        result.insert(profile.id(), decision);
    }
    return result;
}

void record(const QUrl& url, const VideoOutputProfile& profile, const QString& fingerprint, const QString& directory)
{
    // Stored as an absolute path so that later lookups do not depend on the working directory.
    const QString path = QFileInfo(url.toLocalFile()).absoluteFilePath();
    const FileAttributes file = attributes(path);
    if (!file.regular || !file.size || *file.size < 1 || !file.modified)
        throw VideoEditorError(QStringLiteral("The export could not be verified."));
    // The index is read, changed and written back whole. Records of other outputs are carried
    // over, and an earlier one under the same key is replaced.
    QMap<QString, VideoExportRecord> index = records(directory);
    const QString outputKey = key(profile);
    // The fingerprint is stored as given, so the caller must pass the one computed from the inputs
    // this file was rendered from.
    index.insert(outputKey, {outputKey, fingerprint, path, *file.size, secondsSince2001(*file.modified)});
    StoredJson::writeFile(indexURL(directory), JsonCoding<QMap<QString, VideoExportRecord>>::write(index), -1);
}

// To be set before the first fingerprint is taken, since equal inputs hash differently under
// another version.
void setBuildVersion(const QString& version)
{
    buildVersion() = version;
}

QString programBuildVersion()
{
    return QStringLiteral(VT_BUILD_VERSION);
}

QString engine()
{
    return QStringLiteral("export-v1-") + buildVersion();
}

} // namespace VideoExportVersions
