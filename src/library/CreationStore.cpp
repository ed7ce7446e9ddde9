/*
 * Holds the creation library in memory and replaces its whole index file on each saved change. An
 * edit builds a complete new list and passes through commit to write, which validates, locks,
 * compares, backs up, replaces the file and only then updates memory. m_savedData ties these steps
 * together: it holds the index bytes this store last read or wrote, and a write is refused when
 * the disk holds others. A failed load makes the store read-only until recoverLibrary succeeds.
 * Unsaved edits are kept apart, in memory only.
 */
#include "CreationStore.h"

#include "library/CreationIndex.h"

#include "planner/ContentError.h"

#include "base/AppPaths.h"
#include "base/AtomicFile.h"
#include "base/StoredJson.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString indexFileName = QStringLiteral("projects-v1.json");
const QString lockFileName = QStringLiteral("projects-v1.lock");
const QString backupFileName = QStringLiteral("projects-previous.json");

[[noreturn]] void refuse(const char* message)
{
    throw ContentError(QString::fromUtf8(message));
}

[[noreturn]] void refuseChangedElsewhere()
{
    refuse("Another Manager changed the creation library. Reopen the app to load it before saving.");
}

bool isReadableVersion(qint64 version)
{
    // The upper bound has to rise together with CreationIndex::currentVersion, or the store would
    // refuse its own file at the next load.
    return version >= 1 && version <= 3;
}

QByteArray readWholeFile(const QString& path)
{
    QFile file(path);
    const auto fail = [&] {
        throw UserFacingError(QStringLiteral("“%1” could not be read. Check that the file can be opened.")
                                  .arg(QFileInfo(path).fileName()));
    };
    if (!file.open(QIODevice::ReadOnly))
        fail();
    QByteArray bytes = file.readAll();
    // readAll returns whatever it got even when reading broke off, so only the error state tells a
    // partial file from a whole one.
    if (file.error() != QFileDevice::NoError)
        fail();
    return bytes;
}

QString describe(const std::exception& error)
{
    if (const auto* userFacing = dynamic_cast<const UserFacingError*>(&error))
        return userFacing->message();
    return QString::fromLocal8Bit(error.what());
}

// The exclusive lock on the lock file, held while alive. flock locks belong to the open file
// description, so a second open, even in this process, does not get the lock while this one holds it.
class IndexLock {
public:
    explicit IndexLock(const QString& path)
    {
        // O_NOFOLLOW makes the open fail if the lock path is a symbolic link, and O_CLOEXEC keeps
        // started programs from inheriting the descriptor and with it the lock.
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd < 0)
            refuse("Could not open the creation library for writing. Nothing was changed.");
        int result = 0;
        // LOCK_NB fails at once instead of waiting for the holder; only a call interrupted by a
        // signal is repeated.
        do {
            result = ::flock(m_fd, LOCK_EX | LOCK_NB);
        } while (result != 0 && errno == EINTR);
        // A destructor does not run when its constructor throws, so the descriptor is closed here
        // before refusing.
        if (result != 0) {
            ::close(m_fd);
            refuse("Another Manager is saving the creation library. Try again shortly.");
        }
    }
    ~IndexLock()
    {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
    }
    // A copy would unlock and close the same descriptor a second time.
    IndexLock(const IndexLock&) = delete;
    IndexLock& operator=(const IndexLock&) = delete;

private:
    int m_fd = -1;
};

// Decodes the bytes of a recovery snapshot and checks them.
CreationIndex decodeSnapshot(const QByteArray& bytes)
{
    // The version is read first, so that a newer snapshot is refused with this message and not
    // with a decoding error.
    if (!isReadableVersion(StoredJson::decode<CreationVersion>(bytes).schemaVersion))
        refuse("This recovery snapshot needs a newer version of the app.");
    CreationIndex index = StoredJson::decode<CreationIndex>(bytes);
    CreationStore::validate(index.projects, index.deletedProjectIDs);
    return index;
}

} // namespace

CreationStore::CreationStore(const std::optional<QUrl>& root, const Clock& clock, QObject* parent)
    : QObject(parent), m_root(root ? *root : defaultRoot()), m_clock(clock)
{
    load();
}

QUrl CreationStore::defaultRoot()
{
    const QDir support(AppPaths::applicationSupport());
    return QUrl::fromLocalFile(support.filePath(QStringLiteral("com.vellumtide.manager.business/Creations")));
}

QString CreationStore::filePath(const QString& name) const
{
    return QDir(m_root.toLocalFile()).filePath(name);
}

QUrl CreationStore::indexURL() const
{
    return QUrl::fromLocalFile(filePath(indexFileName));
}

QUrl CreationStore::backupURL() const
{
    return QUrl::fromLocalFile(filePath(backupFileName));
}

void CreationStore::load()
{
    AtomicFile::removeLeftovers(m_root.toLocalFile(), {indexFileName, backupFileName});
    const QString path = filePath(indexFileName);
    // No file means an empty library. m_savedData then stays unset, which ensureCurrentIndex reads
    // as "no index expected on disk".
    if (!QFileInfo::exists(path))
        return;
    try {
        m_savedData = readWholeFile(path);
        if (!isReadableVersion(StoredJson::decode<CreationVersion>(*m_savedData).schemaVersion))
            refuse("This creation library needs a newer Manager. Its file is preserved.");
        CreationIndex index = StoredJson::decode<CreationIndex>(*m_savedData);
        validate(index.projects, index.deletedProjectIDs);
        // The lists are taken over only after decoding and validation have passed, so a failed
        // load leaves them empty and not half filled.
        m_projects = std::move(index.projects);
        m_deletedProjectIDs = std::move(index.deletedProjectIDs);
        m_savedExports = std::move(index.savedExports);
    } catch (const std::exception& error) {
        m_readOnly = true;
        m_error = QStringLiteral("Cannot open the creation library. Saving is disabled to preserve it. ") + describe(error);
    }
}

// Loading, recovery and writing share these checks. A stricter rule here therefore also makes
// existing files that break it open as read-only.
void CreationStore::validate(const QList<CreationProject>& projects, const QSet<QUuid>& deletedIDs)
{
    const auto invalid = [] { refuse("The creation library has invalid or duplicate records."); };
    QSet<QUuid> ids;
    for (const CreationProject& project : projects) {
        if (ids.contains(project.id))
            invalid();
        ids.insert(project.id);
    }
    // An id is either in the library or in the deletion record, never in both.
    for (const QUuid& id : deletedIDs) {
        if (ids.contains(id))
            invalid();
    }
    for (const CreationProject& project : projects) {
        if (project.title.trimmed().isEmpty())
            invalid();
        // Export ids have to be unique within one creation; the set starts afresh for the next
        // one.
        QSet<QUuid> exportIDs;
        for (const CreationExport& made : project.exports) {
            if (exportIDs.contains(made.id))
                invalid();
            exportIDs.insert(made.id);
        }
    }
}

// ---- creations ----

CreationProject CreationStore::save(const CreationProject& project)
{
    if (m_readOnly)
        refuse("The creation library needs recovery before saving.");
    if (m_deletedProjectIDs.contains(project.id))
        refuse("This creation was deleted. Its media files are still on this computer.");
    CreationProject saved = project;
    saved.title = project.title.trimmed();
    if (saved.title.isEmpty())
        refuse("Give this creation a name.");

    // The change is made on a copy, so a refused or failed commit leaves m_projects as it was.
    QList<CreationProject> projects = m_projects;
    qsizetype position = -1;
    for (qsizetype i = 0; i < projects.size(); ++i) {
        if (projects.at(i).id == project.id) {
            position = i;
            break;
        }
    }
    if (position >= 0) {
        // Two windows hold revision A; the first save stores revision B, and the second, still
        // carrying A, is refused instead of overwriting the first.
        if (projects.at(position).revision != project.revision)
            refuse("This creation changed in another window. Reopen it before saving.");
    } else if (project.revision) {
        // A revision shows that the creation was saved before, so its absence from the list means
        // it has gone. Without one it is new and is appended.
        refuse("This creation is no longer in the library.");
    }

    saved.revision = QUuid::createUuid();
    saved.updated = m_clock.now();
    if (position >= 0)
        projects[position] = saved;
    else
        projects.append(saved);
    commit(projects);
    // Callers must go on with this returned value: it carries the new revision, and saving the old
    // one again would be refused.
    return saved;
}

CreationProject CreationStore::copyOf(const CreationProject& source, const QString& suffix) const
{
    CreationProject copy = source;
    copy.id = QUuid::createUuid();
    // With its new id the copy is not in the list, and save refuses such a creation if it still
    // has a revision.
    copy.revision.reset();
    copy.title = source.title + suffix;
    copy.exports.clear();
    copy.linkedPostIDs.clear();
    copy.archived = false;
    // The updated time is still the source's here; save sets it.
    copy.created = m_clock.now();
    return copy;
}

CreationProject CreationStore::duplicate(const QUuid& id)
{
    const auto source = project(id);
    if (!source)
        refuse("Creation not found.");
    return save(copyOf(*source, QStringLiteral(" copy")));
}

void CreationStore::recoverLibrary()
{
    if (!m_readOnly)
        return;
    // The snapshot is read and checked before anything is written, so a missing or bad one throws
    // and leaves the files as they are.
    const CreationIndex backup = decodeSnapshot(readWholeFile(filePath(backupFileName)));

    // The unreadable index is kept under a new name; the write below then replaces it without
    // taking it for a change made elsewhere, and leaves the backup as it is.
    const QByteArray unreadable = readWholeFile(filePath(indexFileName));
    // This copy has to be on disk before the index is replaced, as the index is the only other
    // place holding these bytes.
    AtomicFile::write(
        filePath(QStringLiteral("projects-unreadable-%1.json").arg(StoredJson::uuidText(QUuid::createUuid()))),
        unreadable);
    m_savedData = unreadable;
    // With the time set to now, writeBackupIfDue finds its interval not yet over and skips the
    // snapshot.
    m_lastBackup = m_clock.now();

    // This calls write directly because commit refuses while the store is read-only. The flag is
    // cleared only after write returns, so a failure leaves saving disabled.
    write(backup.projects, backup.deletedProjectIDs, backup.savedExports);
    setReadOnly(false);
}

CreationProject CreationStore::recoverCopy(const QUuid& id)
{
    const CreationIndex backup = decodeSnapshot(readWholeFile(filePath(backupFileName)));
    for (const CreationProject& candidate : backup.projects) {
        // The snapshot's state is added as a new creation beside the current one, which stays
        // untouched. The new id also lets this work when the original is in the deletion record.
        if (candidate.id == id)
            return save(copyOf(candidate, QStringLiteral(" recovered")));
    }
    refuse("No recovery snapshot for this creation yet.");
}

bool CreationStore::hasRecovery() const
{
    return QFileInfo::exists(filePath(backupFileName));
}

std::optional<CreationProject> CreationStore::project(const QUuid& id) const
{
    if (m_deletedProjectIDs.contains(id))
        return std::nullopt;
    for (const CreationProject& candidate : m_projects) {
        if (candidate.id == id)
            return candidate;
    }
    return std::nullopt;
}

bool CreationStore::wasDeleted(const QUuid& id) const
{
    return m_deletedProjectIDs.contains(id);
}

QUrl CreationStore::directory(const QUuid& id) const
{
    // The closing slash marks the URL as a folder, so a relative name resolved against it lands
    // inside and not beside it. The folder is not created here.
    return QUrl::fromLocalFile(filePath(StoredJson::uuidText(id)) + QLatin1Char('/'));
}

// ---- unsaved edits ----

void CreationStore::retainPending(const CreationProject& project, const QUuid& session)
{
    QMap<QUuid, CreationProject> edits = m_pendingEdits;
    // An edit of a deleted creation could not be saved any more, so the session's entry is dropped
    // instead of kept.
    if (m_deletedProjectIDs.contains(project.id)) {
        edits.remove(session);
    } else {
        CreationProject kept = project;
        kept.updated = m_clock.now();
        // The key is the session, not the creation: a later call from the same session replaces
        // its edit, while two sessions on one creation keep an edit each.
        edits.insert(session, kept);
    }
    setPendingEdits(edits);
}

void CreationStore::clearPending(const QUuid& session)
{
    if (!m_pendingEdits.contains(session))
        return;
    QMap<QUuid, CreationProject> edits = m_pendingEdits;
    edits.remove(session);
    setPendingEdits(edits);
}

std::optional<CreationStore::PendingEdit> CreationStore::pendingEdit(const QUuid& projectID) const
{
    std::optional<PendingEdit> latest;
    for (auto entry = m_pendingEdits.cbegin(); entry != m_pendingEdits.cend(); ++entry) {
        if (entry->id != projectID)
            continue;
        // The newest edit wins by the time retainPending stamped on it; with equal times the first
        // session in key order stays.
        if (!latest || entry->updated > latest->project.updated)
            latest = PendingEdit{entry.key(), entry.value()};
    }
    return latest;
}

// ---- the write path ----

void CreationStore::commit(const QList<CreationProject>& projects, const std::optional<QSet<QUuid>>& deletedIDs,
                           const std::optional<QList<CreationExport>>& savedExports)
{
    if (m_readOnly)
        refuse("The creation library needs recovery before saving.");
    write(projects, deletedIDs, savedExports);
}

// An omitted deletion record or export list means "keep the current one", while a given one
// replaces it whole, so an empty set clears the record.
void CreationStore::write(const QList<CreationProject>& projects, const std::optional<QSet<QUuid>>& deletedIDs,
                          const std::optional<QList<CreationExport>>& savedExports)
{
    const QSet<QUuid> deleted = deletedIDs.value_or(m_deletedProjectIDs);
    validate(projects, deleted);

    const QString rootPath = m_root.toLocalFile();
    if (!QDir().mkpath(rootPath))
        throw UserFacingError(QStringLiteral("The folder “%1” could not be created. Check that the disk can be written to.")
                                  .arg(QFileInfo(rootPath).fileName()));

    // The lock is taken before the comparison and held until the function ends, also when it
    // throws. Another copy of the app using the same lock cannot write between the comparison and
    // the replacement.
    const IndexLock lock(filePath(lockFileName));
    ensureCurrentIndex();

    const QByteArray bytes =
        StoredJson::encode(CreationIndex{CreationIndex::currentVersion, projects, deleted, savedExports.value_or(m_savedExports)});
    // The model keeps values that its reading refuses (an effect, mask, 3D, speed or freeze value
    // out of range); written, they would make the whole index unreadable from then on.
    try {
        const CreationIndex readBack = StoredJson::decode<CreationIndex>(bytes);
        validate(readBack.projects, readBack.deletedProjectIDs);
    } catch (const std::exception&) {
        refuse("This change was not saved because a creation holds a setting outside its allowed range.");
    }

    // This runs before the index is replaced and saves the previous state, so the snapshot does
    // not contain the change being written.
    writeBackupIfDue();
    AtomicFile::write(filePath(indexFileName), bytes);

    // Memory follows only once the file is in place; a failure further up leaves the lists and
    // m_savedData unchanged by this edit. The signals below fire while the lock is still held, so
    // a directly connected slot that saves is refused.
    m_savedData = bytes;
    m_deletedProjectIDs = deleted;
    setProjects(projects);
    if (savedExports)
        setSavedExports(*savedExports);
    setError(std::nullopt);
}

void CreationStore::writeBackupIfDue()
{
    if (!m_savedData)
        return;
    // m_lastBackup is unset at the start, so the first write over an existing index makes a
    // snapshot; after that, more than the full interval has to pass.
    if (m_lastBackup && m_lastBackup->msecsTo(m_clock.now()) <= qint64(backupIntervalSeconds) * 1000)
        return;
    try {
        StoredJson::decode<CreationIndex>(*m_savedData);
    } catch (const std::exception&) {
        return; // bytes that do not decode are no backup
    }
    AtomicFile::write(filePath(backupFileName), *m_savedData);
    m_lastBackup = m_clock.now();
}

void CreationStore::ensureCurrentIndex()
{
    const QString path = filePath(indexFileName);
    // A missing file is fine only if none was ever known, as before the first save. If one was
    // loaded or written, its disappearance counts as a change.
    if (!QFileInfo::exists(path)) {
        if (!m_savedData)
            return;
        refuseChangedElsewhere();
    }
    const QByteArray bytes = readWholeFile(path);
    // The comparison is by bytes, so a file with equal content but another layout counts as
    // changed, as does one that appeared since an empty start.
    if (m_savedData && *m_savedData == bytes)
        return;

    // Deletions made by another copy of the app are taken over even though this write is refused.
    std::optional<CreationIndex> other;
    try {
        other = StoredJson::decode<CreationIndex>(bytes);
        // Only these versions can carry a deletion record to take over.
        if (other->schemaVersion != 2 && other->schemaVersion != 3)
            other.reset();
        else
            validate(other->projects, other->deletedProjectIDs);
    } catch (const std::exception&) {
        other.reset();
    }
    if (other) {
        // Ids are only added, so deletions already known here stay known.
        m_deletedProjectIDs.unite(other->deletedProjectIDs);
        QMap<QUuid, CreationProject> edits = m_pendingEdits;
        edits.removeIf([&](const auto& entry) { return m_deletedProjectIDs.contains(entry.value().id); });
        QList<CreationProject> projects = m_projects;
        projects.removeIf([&](const CreationProject& project) { return m_deletedProjectIDs.contains(project.id); });
        setPendingEdits(edits);
        setProjects(projects);
    }
    // m_savedData keeps the old bytes on purpose of this check: later writes are refused as well
    // for as long as the file on disk differs.
    refuseChangedElsewhere();
}

// ---- published state ----

void CreationStore::setProjects(const QList<CreationProject>& projects)
{
    // Equal lists emit nothing, and the member is set before the signal, so a slot reads the new
    // state. The setters below follow the same pattern.
    if (m_projects == projects)
        return;
    m_projects = projects;
    emit projectsChanged();
}

void CreationStore::setSavedExports(const QList<CreationExport>& savedExports)
{
    if (m_savedExports == savedExports)
        return;
    m_savedExports = savedExports;
    emit savedExportsChanged();
}

void CreationStore::setReadOnly(bool readOnly)
{
    if (m_readOnly == readOnly)
        return;
    m_readOnly = readOnly;
    emit readOnlyChanged();
}

void CreationStore::setError(const std::optional<QString>& message)
{
    // A successful write passes nothing here and so clears an earlier message; a refused save
    // reports by exception and leaves the message alone.
    if (m_error == message)
        return;
    m_error = message;
    emit errorChanged();
}

void CreationStore::setPendingEdits(const QMap<QUuid, CreationProject>& edits)
{
    // The comparison includes the time stamped by retainPending, so keeping an otherwise unchanged
    // edit again still emits once the clock has moved.
    if (m_pendingEdits == edits)
        return;
    m_pendingEdits = edits;
    emit pendingEditsChanged();
}
