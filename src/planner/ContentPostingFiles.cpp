// Which files each platform of a post gets for a posting run.

#include "ContentStore.h"

#include "planner/ContentError.h"

#include "base/PathText.h"

#include <QSet>

namespace {

// Being noreturn, it lets the code after a failed check dereference an optional without an else
// branch.
[[noreturn]] void refuse(const QString& message)
{
    throw ContentError(message);
}

// Lower-casing makes the format checks treat CLIP.MOV and clip.mov alike.
QString lowercaseExtension(const QUrl& url)
{
    return PathText::extension(url.toLocalFile()).toLower();
}

} // namespace

// Runs its checks from the general to the particular and throws at the first one that fails, so
// the user sees one problem at a time. The result keeps the order of the attachments.
QList<QUrl> ContentStore::postingFiles(const QUuid& postID, std::optional<ContentDestination> destination) const
{
    // Has to come before the lookup: a read-only store holds no posts, so the user would otherwise
    // be told that the post no longer exists.
    if (m_readOnly)
        refuse(QStringLiteral("The saved plans need recovery before a posting run can begin."));
    const auto found = post(postID);
    if (!found)
        refuse(QStringLiteral("The post no longer exists."));
    // Refers into the local copy held by `found`, and from here on hides the member function
    // post().
    const ContentPost& post = *found;
    if (post.destinations.isEmpty())
        refuse(QStringLiteral("Choose at least one destination first."));
    if (post.kind == ContentKind::idea)
        refuse(QStringLiteral("Choose a video or image format and attach its media before preparing publishers."));
    // Posts that don't depend on the offer pass here; for the others a confirmation from an
    // earlier day doesn't count.
    if (!isOfferChecked(post))
        refuse(QStringLiteral("Check the current Harborlight Pass offer and confirm it is still open today before "
                              "preparing this promo."));

    const QList<ContentAttachment> media = post.attachmentsFor(destination);
    if (media.isEmpty())
        refuse(QStringLiteral("Attach your finished media first."));

    QList<QUrl> files;
    // One unusable attachment stops the whole run, so a platform never gets a partial set. The
    // attachment's own reason is preferred over the general sentence.
    for (const ContentAttachment& reference : media) {
        const auto url = reference.resolvedURL();
        if (!url) {
            if (reference.unavailableReason)
                refuse(*reference.unavailableReason);
            refuse(reference.name
                   + QStringLiteral(" is missing or empty. Attach the file again before preparing publishers."));
        }
        files.append(*url);
    }

    if (post.kind == ContentKind::video) {
        // The size test comes first, so first() is reached only with exactly one file. A clip plus
        // a cover image makes two files and is refused.
        if (files.size() != 1 || !ContentAttachment::videoExtensions().contains(lowercaseExtension(files.first())))
            refuse(QStringLiteral("A video post needs one finished MP4, MOV, or M4V. A cover image is not a video."));
    } else {
        // Ideas were refused above, so every kind other than video is held to images here, and
        // each file must pass.
        for (const QUrl& file : std::as_const(files)) {
            if (!ContentAttachment::imageExtensions().contains(lowercaseExtension(file)))
                refuse(QStringLiteral("An image post can only contain image files. Use a video post for movies."));
        }
    }
    return files;
}

// Checks the whole selection before it resolves any file, then runs the full postingFiles() checks
// for each platform. The first refusal discards what was gathered.
QMap<QString, QList<QUrl>> ContentStore::postingFilesByDestination(const QUuid& postID,
                                                                   const QList<ContentDestination>& destinations) const
{
    const auto found = post(postID);
    if (!found)
        refuse(QStringLiteral("The post no longer exists."));

    QSet<ContentDestination> requested;
    for (const ContentDestination destination : destinations) {
        // The result has one entry per platform, so choosing the same one twice is refused instead
        // of being merged.
        if (requested.contains(destination) || !found->destinations.contains(destination))
            refuse(QStringLiteral("Choose one or more of this post's destinations before preparing publishers."));
        requested.insert(destination);
    }
    // Reached only with an empty selection. ContentPostingPackage::request() relies on this
    // refusal when it takes the first destination.
    if (requested.isEmpty())
        refuse(QStringLiteral("Choose one or more of this post's destinations before preparing publishers."));

    // QMap sorts by key, so the order the caller asked for survives only in its own destination
    // list.
    QMap<QString, QList<QUrl>> files;
    for (const ContentDestination destination : destinations)
        files.insert(rawValue(destination), postingFiles(postID, destination));
    return files;
}
