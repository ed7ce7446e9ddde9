// Media and captions of a post per platform.

#include "ContentPost.h"

#include <QDir>

#include <algorithm>
#include <utility>

namespace {

// Lookups and inserts in the per-platform maps and sets go through this one conversion, so they
// agree on the key.
QString key(ContentDestination destination)
{
    return rawValue(destination);
}

// The standard path of a usable media file, or nothing when the reference does not resolve.
std::optional<QString> usablePath(const ContentAttachment& file)
{
    const auto url = file.resolvedURL();
    if (!url)
        return std::nullopt;
    // Cleaning makes two spellings of one path equal, such as "a/./b.mp4" and "a/b.mp4". It works
    // on the text only, so a symbolic link and its target stay different.
    return QDir::cleanPath(url->toLocalFile());
}

} // namespace

QList<ContentAttachment> ContentPost::attachmentsFor(std::optional<ContentDestination> destination) const
{
    if (kind != ContentKind::video || !destination)
        return attachments;
    const QString platform = key(*destination);
    // Detachment is tested first, so it wins over a chosen variant and over the shared media.
    if (detachedMediaDestinations && detachedMediaDestinations->contains(platform))
        return {};
    if (platformVideoIDs && videoVariants) {
        const auto entry = platformVideoIDs->constFind(platform);
        if (entry != platformVideoIDs->cend()) {
            // An id that no variant carries is not an error: the loop finds nothing and the
            // platform falls back to the shared media.
            for (const ContentAttachment& variant : *videoVariants) {
                if (variant.id == *entry)
                    return {variant};
            }
        }
    }
    return attachments;
}

bool ContentPost::isFullyPosted() const
{
    // Without this check the loop would have nothing to reject and a post without platforms would
    // count as posted.
    if (destinations.isEmpty())
        return false;
    for (const ContentDestination destination : destinations) {
        if (!posted.contains(key(destination)))
            return false;
    }
    return true;
}

QString ContentPost::status(const QString& day) const
{
    // The order of the checks decides the result: posting records outrank the day, and the day
    // outranks missing media. An overdue post without media is therefore "Not posted", not
    // "Draft".
    if (isFullyPosted())
        return QStringLiteral("Posted");
    if (!posted.isEmpty())
        return QStringLiteral("Partly posted");
    // Day strings sort as text.
    if (plannedDay < day)
        return QStringLiteral("Not posted");
    if (destinations.isEmpty())
        return QStringLiteral("Draft");
    // One platform with no media, or with a single file that does not resolve, keeps the whole
    // post a draft.
    for (const ContentDestination destination : destinations) {
        const QList<ContentAttachment> media = attachmentsFor(destination);
        if (media.isEmpty())
            return QStringLiteral("Draft");
        for (const ContentAttachment& file : media) {
            if (!file.resolvedURL())
                return QStringLiteral("Draft");
        }
    }
    return QStringLiteral("Ready to post");
}

void ContentPost::replacePostMedia(const QList<ContentAttachment>& files)
{
    // The per-platform choices refer to the old media, so they go together. Captions and posting
    // records stay.
    attachments = files;
    videoVariants.reset();
    platformVideoIDs.reset();
    detachedMediaDestinations.reset();
}

void ContentPost::detachMedia(const ContentAttachment& file)
{
    const std::optional<QString> filePath = usablePath(file);
    const auto matches = [&](const ContentAttachment& candidate) {
        if (candidate.id == file.id)
            return true;
        // The test of filePath matters: two unresolvable files both give an empty optional, which
        // would compare equal and remove unrelated references.
        return filePath && usablePath(candidate) == filePath;
    };

    if (kind == ContentKind::video) {
        // The affected platforms are collected before anything is removed. Afterwards a platform
        // whose variant had gone would already fall back to the shared media and no longer be
        // recognised as having shown the file.
        QList<QString> showing;
        for (const ContentDestination destination : std::as_const(destinations)) {
            const QList<ContentAttachment> media = attachmentsFor(destination);
            if (std::any_of(media.cbegin(), media.cend(), matches))
                showing.append(key(destination));
        }
        if (!detachedMediaDestinations)
            detachedMediaDestinations.emplace();
        for (const QString& platform : std::as_const(showing))
            detachedMediaDestinations->insert(platform);
    }

    attachments.removeIf(matches);
    if (videoVariants)
        videoVariants->removeIf(matches);
    if (platformVideoIDs) {
        // Choices pointing at a removed variant are dropped. With no variant list the set stays
        // empty, so every choice goes.
        QSet<QUuid> remaining;
        if (videoVariants) {
            for (const ContentAttachment& variant : std::as_const(*videoVariants))
                remaining.insert(variant.id);
        }
        platformVideoIDs->removeIf(
            [&](QMap<QString, QUuid>::iterator entry) { return !remaining.contains(entry.value()); });
    }
}

void ContentPost::attachExportMedia(const ContentPost& other)
{
    // Platforms only this post has keep the media they show now.
    QList<std::pair<ContentDestination, ContentAttachment>> kept;
    // This must run before the media fields are overwritten below, because attachmentsFor reads
    // them. Only the first file is kept, since a platform can choose just one video id.
    if (kind == ContentKind::video) {
        for (const ContentDestination destination : std::as_const(destinations)) {
            if (other.destinations.contains(destination))
                continue;
            const QList<ContentAttachment> media = attachmentsFor(destination);
            if (!media.isEmpty())
                kept.append({destination, media.first()});
        }
    }

    attachments = other.attachments;
    videoVariants = other.videoVariants;
    platformVideoIDs = other.platformVideoIDs;
    // Platforms of the other post show media again, while a platform only this post has stays
    // detached.
    if (detachedMediaDestinations) {
        for (const ContentDestination destination : other.destinations)
            detachedMediaDestinations->remove(key(destination));
    }
    if (kind != ContentKind::video || kept.isEmpty())
        return;

    // Suppose the other post has shared file A and no variants, and a platform only here showed B.
    // The variants become A and B and that platform chooses B, while the other platforms have no
    // choice and get the shared A.
    QList<ContentAttachment> variants = videoVariants ? *videoVariants : attachments;
    QMap<QString, QUuid> chosen = platformVideoIDs ? *platformVideoIDs : QMap<QString, QUuid>{};
    for (const auto& [destination, file] : std::as_const(kept)) {
        // Two platforms that kept the same file add it once and both point at its id.
        const bool present = std::any_of(variants.cbegin(), variants.cend(),
                                         [id = file.id](const ContentAttachment& variant) { return variant.id == id; });
        if (!present)
            variants.append(file);
        chosen.insert(key(destination), file.id);
    }
    videoVariants = std::move(variants);
    platformVideoIDs = std::move(chosen);
}

bool ContentPost::followsCaption(ContentDestination destination) const
{
    return !(independentCaptions && independentCaptions->contains(key(destination)));
}

QString ContentPost::captionFor(ContentDestination destination) const
{
    const QString platform = key(destination);
    // A stored text counts only while the platform is marked independent. A marked platform
    // without a stored text gets the shared caption, but a stored empty text is returned as it is.
    if (independentCaptions && independentCaptions->contains(platform) && platformCaptions) {
        const auto own = platformCaptions->constFind(platform);
        if (own != platformCaptions->cend())
            return *own;
    }
    return caption;
}

void ContentPost::followCaption(bool follows, ContentDestination destination)
{
    const QString platform = key(destination);
    // Only the mark is removed; the stored text remains in platformCaptions.
    if (follows) {
        if (independentCaptions)
            independentCaptions->remove(platform);
        return;
    }
    // The first switch copies the shared caption, so the visible text does not change at that
    // moment. With shared "Hi" the own text starts as "Hi"; once edited to "Yo", following shows
    // "Hi" and switching back shows "Yo".
    if (!platformCaptions || !platformCaptions->contains(platform))
        setCaption(caption, destination);
    if (!independentCaptions)
        independentCaptions.emplace();
    independentCaptions->insert(platform);
}

void ContentPost::setCaption(const QString& text, ContentDestination destination)
{
    if (!platformCaptions)
        platformCaptions.emplace();
    // An earlier text of the platform is replaced. Text stored before the first
    // followCaption(false) also keeps that call from copying the shared caption over it.
    platformCaptions->insert(key(destination), text);
}
