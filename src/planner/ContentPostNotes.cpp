/*
 * Exports a post's text as files in a new folder and reports the result as one status sentence.
 * exportTo() is the entry point: it makes the folder, lists every file name with its text, then
 * writes them one by one through write(). Failures travel as optional reason strings, not
 * exceptions, and exportTo() puts failedPrefix() in front of the first one. The folder is set in
 * the outcome only when every write succeeded.
 */
#include "planner/ContentPostNotes.h"

#include "base/UuidSource.h"

#include <QDir>
#include <QSaveFile>
#include <QStringList>

#include <cerrno>
#include <cstring>

namespace ContentPostNotes {

QString chooserTitle() { return QStringLiteral("Choose where to export this post's copy and notes"); }
QString exportedMessage()
{
    return QStringLiteral("Caption, script and notes exported. Media stays in its original folders.");
}
QString failedPrefix() { return QStringLiteral("Export could not finish: "); }

QString folderName(const QUuid& id)
{
    // The first hyphen of a UUID comes after eight digits, so the cut holds only hex digits:
    // 3f2a9c1e-… gives "Vellumtide-post-3F2A9C1E".
    return QStringLiteral("Vellumtide-post-") + id.toString(QUuid::WithoutBraces).left(8).toUpper();
}

QString postingNotes(const ContentPost& post)
{
    // Labels and file names keep the order they have in the post; a post without destinations
    // still gets its "Destinations: " line, with nothing after it.
    QStringList labels;
    for (ContentDestination destination : post.destinations)
        labels.append(label(destination));
    QStringList names;
    for (const ContentAttachment& file : post.attachments)
        names.append(file.name);
    return post.title + QStringLiteral("\nPlanned: ") + post.plannedDay
        + QStringLiteral(" (America/Chicago)\nDestinations: ") + labels.join(QStringLiteral(", "))
        + QStringLiteral("\n\n") + post.notes
        + QStringLiteral("\n\nLocal media filenames (files are not copied):\n") + names.join(QLatin1Char('\n'));
}

namespace {

// The reason a file could not be written, or nothing.
std::optional<QString> write(const QString& path, const QString& text)
{
    // QSaveFile writes to a temporary file and puts it in place only on commit(), so each early
    // return below leaves no half-written file under the final name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const QByteArray bytes = text.toUtf8();
    // A short write counts as a failure too, and sizes are compared in UTF-8 bytes, not in
    // characters.
    if (file.write(bytes) != bytes.size())
        return file.errorString();
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace

Outcome exportTo(const ContentPost& post, const QString& parent, UuidSource& uuids)
{
    const QDir base(parent);
    const QString name = folderName(uuids.make());
    // mkdir() reports only true or false, so errno is cleared first; otherwise a value left by an
    // earlier call could be shown as the reason.
    errno = 0;
    // mkdir() also fails when the folder already exists, so an export never mixes its files into
    // an older one that has the same eight digits.
    if (!base.mkdir(name)) {
        // Copied at once, because later calls may change errno.
        const int error = errno;
        const QString reason = error != 0 ? QString::fromLocal8Bit(std::strerror(error))
                                          : QStringLiteral("The folder “%1” could not be created.").arg(name);
        return {std::nullopt, failedPrefix() + reason};
    }
    const QDir folder(base.filePath(name));

    // Collecting name and text pairs first leaves a single loop, and so a single failure path, for
    // all the writes.
    QList<std::pair<QString, QString>> files{{QStringLiteral("Caption.txt"), post.caption}};
    for (ContentDestination destination : post.destinations)
        files.append({label(destination) + QStringLiteral(" Caption.txt"), post.captionFor(destination)});
    files.append({QStringLiteral("Script.txt"), post.script});
    files.append({QStringLiteral("Posting-notes.txt"), postingNotes(post)});
    for (const auto& [file, text] : files) {
        if (const std::optional<QString> reason = write(folder.filePath(file), text))
            return {std::nullopt, failedPrefix() + *reason};
    }
    return {folder.path(), exportedMessage()};
}

} // namespace ContentPostNotes
