/*
 * Loads the plan file once, on construction, and later replaces the state only as a whole through
 * commit(). load() and commit() share validate(), so the lists in memory and the file written
 * follow the same rules. m_savedData links the two: load() keeps the bytes it read, and commit()
 * compares them with the disk before it writes. A failed load sets m_readOnly, which commit()
 * tests first. Lists change and signals go out only after a successful write.
 */
#include "ContentStore.h"

#include "planner/ContentDates.h"
#include "planner/ContentError.h"

#include "base/AppPaths.h"
#include "base/AtomicFile.h"
#include "base/StoredJson.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

const char* const planFileName = "content-plan-v1.json";

// The plan file's top level.
struct ContentState {
    // fromJson() and commit() fill these fields by position, so their order has to match the
    // braces there.
    qint64 schemaVersion = ContentStore::schemaVersion;
    QList<ContentCampaign> campaigns;
    QList<ContentPost> posts;

    static ContentState fromJson(const JsonReader& reader)
    {
        return {reader.read<qint64>("schemaVersion"), reader.read<QList<ContentCampaign>>("campaigns"),
                reader.read<QList<ContentPost>>("posts")};
    }

    Json toJson() const
    {
        JsonWriter writer;
        writer.put("schemaVersion", schemaVersion).put("campaigns", campaigns).put("posts", posts);
        return writer.take();
    }
};

// Only the version, read before the rest of the file.
struct ContentStateVersion {
    qint64 schemaVersion = 0;

    static ContentStateVersion fromJson(const JsonReader& reader) { return {reader.read<qint64>("schemaVersion")}; }

    Json toJson() const
    {
        JsonWriter writer;
        writer.put("schemaVersion", schemaVersion);
        return writer.take();
    }
};

QByteArray readWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw UserFacingError(QStringLiteral("“%1” could not be read. Check that the file can be opened.")
                                  .arg(QFileInfo(path).fileName()));
    QByteArray bytes = file.readAll();
    // readAll() returns whatever it got, even after an error. Without this test a partly read file
    // would pass for the complete one.
    if (file.error() != QFileDevice::NoError)
        throw UserFacingError(QStringLiteral("“%1” could not be read. Check that the file can be opened.")
                                  .arg(QFileInfo(path).fileName()));
    return bytes;
}

bool isDay(const QString& text)
{
    return ContentDates::parse(text).has_value();
}

[[noreturn]] void refuse(const char* message)
{
    throw ContentError(QString::fromUtf8(message));
}

// Stops at the first broken rule. The sets built for the duplicate checks are used again further
// down, so those loops must run first.
void validatePost(const ContentPost& post, const QSet<QUuid>& campaignIDs)
{
    if (!campaignIDs.contains(post.campaignID))
        refuse("Choose an existing plan for this post.");
    if (post.title.trimmed().isEmpty())
        refuse("Give the post a title before saving.");
    if (!isDay(post.plannedDay))
        refuse("Choose a valid planned date.");

    // Serves twice: it finds repeated destinations here and tells below which platforms may have
    // posting records.
    QSet<ContentDestination> destinations;
    for (const ContentDestination destination : post.destinations) {
        if (destinations.contains(destination))
            refuse("A post cannot repeat a destination or attachment identifier.");
        destinations.insert(destination);
    }
    QSet<QUuid> attachmentIDs;
    for (const ContentAttachment& attachment : post.attachments) {
        if (attachmentIDs.contains(attachment.id))
            refuse("A post cannot repeat a destination or attachment identifier.");
        attachmentIDs.insert(attachment.id);
    }

    QSet<QUuid> variantIDs;
    // A missing list counts as empty, which means that any platform video id is then refused in
    // the next loop.
    for (const ContentAttachment& variant : post.videoVariants.value_or(QList<ContentAttachment>{})) {
        if (variantIDs.contains(variant.id))
            refuse("A platform video refers to an unavailable export. Choose its video again.");
        variantIDs.insert(variant.id);
    }
    for (const QUuid& id : post.platformVideoIDs.value_or(QMap<QString, QUuid>{})) {
        if (!variantIDs.contains(id))
            refuse("A platform video refers to an unavailable export. Choose its video again.");
    }

    // Refuses unknown platform keys as well as known ones the post doesn't list, so a destination
    // can't be dropped while its posting record remains.
    for (const QString& platform : post.posted.keys()) {
        const auto destination = fromRaw<ContentDestination>(platform);
        if (!destination || !destinations.contains(*destination))
            refuse("A posting record refers to an unselected destination.");
    }
    if (post.offerCheckedDay && !isDay(*post.offerCheckedDay))
        refuse("The offer confirmation date is invalid.");

    for (auto record = post.posted.cbegin(); record != post.posted.cend(); ++record) {
        // A record without a link is valid; the platform may have been marked as posted without
        // one.
        if (!record->url)
            continue;
        const auto destination = fromRaw<ContentDestination>(record.key());
        // Strict mode keeps QUrl from repairing the text, so a link with a raw space is refused
        // instead of being silently corrected.
        const QUrl url(*record->url, QUrl::StrictMode);
        if (!destination || !url.isValid() || !acceptsPostURL(*destination, url))
            refuse("A saved posting link does not match its social platform.");
    }
}

// Prefers the sentence written for users; other exceptions give only their what() text, read in
// the local 8-bit encoding.
QString describe(const std::exception& error)
{
    if (const auto* userFacing = dynamic_cast<const UserFacingError*>(&error))
        return userFacing->message();
    return QString::fromLocal8Bit(error.what());
}

} // namespace

// The location and clock are set in the initialiser list because load() needs the path at once.
ContentStore::ContentStore(const std::optional<QUrl>& fileURL, const Clock& clock, QObject* parent)
    : QObject(parent), m_fileURL(fileURL ? *fileURL : defaultFileURL()), m_clock(clock)
{
    load();
}

QUrl ContentStore::defaultFileURL()
{
    const QDir folder(QDir(AppPaths::applicationSupport()).filePath(QStringLiteral("com.vellumtide.manager.business")));
    return QUrl::fromLocalFile(folder.filePath(QString::fromUtf8(planFileName)));
}

QString ContentStore::today() const
{
    return ContentDates::day(m_clock.now());
}

// Hands out a copy, so changing the result doesn't change the stored post.
std::optional<ContentPost> ContentStore::post(const QUuid& id) const
{
    for (const ContentPost& candidate : m_posts) {
        if (candidate.id == id)
            return candidate;
    }
    return std::nullopt;
}

bool ContentStore::isOfferChecked(const ContentPost& post) const
{
    if (!post.offerDependent)
        return true;
    // Compares day strings, so a confirmation lapses by itself when the clock reaches the next
    // day: one given on the 4th no longer passes on the 5th, though it is still stored.
    return post.offerCheckedDay && *post.offerCheckedDay == today();
}

// Ends in one of three states: no file, with empty and writable lists; a loaded plan; or read-only
// with empty lists and a message. It sends no signals, since it runs in the constructor before
// anyone can connect.
void ContentStore::load()
{
    const QString path = m_fileURL.toLocalFile();
    const QFileInfo file(path);
    AtomicFile::removeLeftovers(file.absolutePath(), {file.fileName()});
    // m_savedData stays unset here, so the first commit expects that there is still no file.
    if (!QFile::exists(path))
        return;
    try {
        // Keeps the raw bytes, not the decoded state, because commit() compares byte for byte;
        // even a changed space counts as an outside change.
        m_savedData = readWholeFile(path);
        // The version is decoded alone because a file with another schema may not decode as
        // ContentState; it would then be reported as unreadable, not as coming from a different
        // version.
        if (StoredJson::decode<ContentStateVersion>(*m_savedData).schemaVersion != schemaVersion) {
            m_readOnly = true;
            m_error = QStringLiteral("These plans were saved by a different app version. The original file is "
                                     "preserved; this version cannot change it.");
            return;
        }
        ContentState state = StoredJson::decode<ContentState>(*m_savedData);
        // Validates the local state before it moves into the members. A file that decodes but
        // breaks a rule therefore ends in the catch block like an unreadable one.
        validate(state.campaigns, state.posts);
        m_campaigns = std::move(state.campaigns);
        m_posts = std::move(state.posts);
    } catch (const std::exception& error) {
        m_readOnly = true;
        m_campaigns.clear();
        m_posts.clear();
        m_error = QStringLiteral("Your content plans could not be read. The original file is preserved and saving is "
                                 "disabled. ")
                  + describe(error);
    }
}

// Takes each campaign rule through the whole list before the next, so the order of the rules
// decides which message appears. If the first plan has a blank title and the second a blank source
// key, the source key is reported.
void ContentStore::validate(const QList<ContentCampaign>& campaigns, const QList<ContentPost>& posts)
{
    QSet<QUuid> campaignIDs;
    for (const ContentCampaign& campaign : campaigns) {
        if (campaignIDs.contains(campaign.id))
            refuse("The plan contains duplicate identifiers.");
        campaignIDs.insert(campaign.id);
    }
    QSet<QUuid> postIDs;
    for (const ContentPost& post : posts) {
        if (postIDs.contains(post.id))
            refuse("The plan contains duplicate identifiers.");
        postIDs.insert(post.id);
    }

    // Keys must say something; equality is checked on the keys as stored.
    QSet<QString> sourceKeys;
    for (const ContentCampaign& campaign : campaigns) {
        if (campaign.sourceKey && campaign.sourceKey->trimmed().isEmpty())
            refuse("This starter plan is already in your calendar. Open its existing copy to keep your edits.");
    }
    for (const ContentCampaign& campaign : campaigns) {
        if (!campaign.sourceKey)
            continue;
        // Keys are not trimmed for this comparison, so "a" and "a " count as different.
        if (sourceKeys.contains(*campaign.sourceKey))
            refuse("This starter plan is already in your calendar. Open its existing copy to keep your edits.");
        sourceKeys.insert(*campaign.sourceKey);
    }

    for (const ContentCampaign& campaign : campaigns) {
        if (campaign.title.trimmed().isEmpty())
            refuse("Give the plan a name before saving.");
    }
    for (const ContentCampaign& campaign : campaigns) {
        if (!campaign.song)
            continue;
        if (campaign.song->title.trimmed().isEmpty())
            refuse("Give the song a working title.");
        if (campaign.song->targetReleaseDay && !isDay(*campaign.song->targetReleaseDay))
            refuse("Choose a valid target release date.");
    }

    // Runs last because it needs the complete set of campaign ids.
    for (const ContentPost& post : posts)
        validatePost(post, campaignIDs);
}

// Does everything that can be refused inside the try block and touches the members only after it,
// so a failed save leaves the lists and m_savedData as they were.
void ContentStore::commit(const QList<ContentCampaign>& campaigns, const QList<ContentPost>& posts)
{
    QByteArray bytes;
    try {
        // Refusing inside the try block puts this message into error() as well.
        if (m_readOnly)
            refuse("Saving is disabled to preserve an unreadable or newer plan file.");
        validate(campaigns, posts);

        // Another window or program may have written, created or removed the file since.
        const QString path = m_fileURL.toLocalFile();
        // A missing file and an empty one are different states: nothing against zero bytes. The
        // comparison thus notices a file that was created, removed or rewritten.
        const std::optional<QByteArray> onDisk =
            QFile::exists(path) ? std::optional<QByteArray>(readWholeFile(path)) : std::nullopt;
        if (onDisk != m_savedData)
            refuse("The plan file changed outside this window. Reopen the Manager to load it before saving more "
                   "changes.");

        bytes = StoredJson::encode(ContentState{schemaVersion, campaigns, posts});
        AtomicFile::write(path, bytes);
    } catch (const std::exception& error) {
        setError(describe(error));
        // The bare throw keeps the exception's type for the caller, after error() has been set.
        throw;
    }

    // Must follow each successful write; otherwise the next commit would take this store's own
    // file for an outside change and refuse.
    m_savedData = bytes;
    // Each signal goes out only if its list differs. Plans are published first, so during
    // campaignsChanged() posts() still returns the previous list.
    if (m_campaigns != campaigns) {
        m_campaigns = campaigns;
        emit campaignsChanged();
    }
    if (m_posts != posts) {
        m_posts = posts;
        emit postsChanged();
    }
    setError(std::nullopt);
}

void ContentStore::setError(const std::optional<QString>& message)
{
    // The same failure twice in a row sends only one signal.
    if (m_error == message)
        return;
    m_error = message;
    emit errorChanged();
}
