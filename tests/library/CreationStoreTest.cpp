/*
 * Runs the creation store against real files in a temporary folder and checks what it returns,
 * signals and leaves on disk. The fixture supplies a hand-moved clock, paths for the index, backup
 * and lock files, and helpers that write an index by hand or open a new store on the same folder.
 * Several stores, a second lock handle or a forked child play other copies of the app. Tests
 * commonly read the index bytes before a refused write and compare them afterwards, so a refusal
 * has to leave the disk as it was. A saved creation carries a revision, so a test must go on with
 * the value returned by save() if it wants to save that creation again.
 */
#include "library/CreationIndex.h"
#include "library/CreationStore.h"

#include "planner/ContentError.h"

#include "base/AtomicFile.h"

#include "support/FailureMessage.h"
#include "support/FileAge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// These texts are compared in full with what the store reports, so a change of wording there has
// to be made here too.
const QString needsRecovery = QStringLiteral("The creation library needs recovery before saving.");
const QString changedElsewhere =
    QStringLiteral("Another Manager changed the creation library. Reopen the app to load it before saving.");
const QString lockHeld = QStringLiteral("Another Manager is saving the creation library. Try again shortly.");
const QString wasDeletedMessage = QStringLiteral("This creation was deleted. Its media files are still on this computer.");
const QString staleRevision = QStringLiteral("This creation changed in another window. Reopen it before saving.");
const QString invalidRecords = QStringLiteral("The creation library has invalid or duplicate records.");
// A prefix: the reason for the failed load follows directly, which is why the text ends in a
// space.
const QString cannotOpen = QStringLiteral("Cannot open the creation library. Saving is disabled to preserve it. ");
const QString newerLibrary = QStringLiteral("This creation library needs a newer Manager. Its file is preserved.");
const QString newerSnapshot = QStringLiteral("This recovery snapshot needs a newer version of the app.");
const QString outOfRange =
    QStringLiteral("This change was not saved because a creation holds a setting outside its allowed range.");
// Stands for a call that threw nothing; it has to equal what failureMessage() returns in that
// case.
const QString noFailure = QStringLiteral("<no failure>");

// A file that cannot be opened gives empty bytes, the same as an empty file, so tests that care
// about absence check for existence separately.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Creates the parent folder first, because the library root does not exist until something is
// written. The file is closed on return, so a store opened next reads the complete bytes. A failed
// ASSERT here leaves this helper but not the calling test.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

// Describes a file without creating one; the bookmark is just the name as bytes, so two
// attachments with different names also differ there.
ContentAttachment attachment(const QString& name)
{
    ContentAttachment file;
    file.name = name;
    file.bookmark = name.toUtf8();
    return file;
}

// The id is new on every call, so two calls with the same name give different exports. A test that
// needs a duplicate or an equality check has to reuse one value.
CreationExport exported(const QString& name)
{
    return CreationExport{QUuid::createUuid(), QDateTime(QDate(2025, 1, 2), QTime(3, 4), QTimeZone::utc()),
                          attachment(name), std::nullopt};
}

class CreationStoreFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QUrl rootURL() const { return QUrl::fromLocalFile(root); }
    QString file(const QString& name) const { return QDir(root).filePath(name); }
    QString indexPath() const { return file(QStringLiteral("projects-v1.json")); }
    QString backupPath() const { return file(QStringLiteral("projects-previous.json")); }
    QString lockPath() const { return file(QStringLiteral("projects-v1.lock")); }

    // Loads the index again from disk, so comparing its projects with another store's shows what
    // was really written. The store follows the fixture's clock: clock.advance() also affects
    // stores that are already open.
    std::unique_ptr<CreationStore> openStore() { return std::make_unique<CreationStore>(rootURL(), clock); }

    // The result has no revision yet, which is how the store tells a new creation from an edited
    // one.
    CreationProject fresh(const QString& title, CreationKind kind = CreationKind::graphic) const
    {
        return CreationProject(title, kind, clock);
    }

    // Writes an index file by hand.
    void writeIndex(const Json& json) { writeBytes(indexPath(), StoredJson::serialize(json)); }

    // Writes the deletion and saved-media keys whatever the version, so a version 1 or 2 file can
    // hold keys that its version does not use. Tests then erase or damage single keys in the
    // returned value.
    Json indexJson(int version, const QList<CreationProject>& projects, const QSet<QUuid>& deleted = {},
                   const QList<CreationExport>& saved = {}) const
    {
        Json json = StoredJson::toJson(CreationIndex{version, projects, deleted, saved});
        return json;
    }

    // Gives an empty list when the folder itself is missing.
    QStringList unreadableCopies() const
    {
        return QDir(root).entryList({QStringLiteral("projects-unreadable-*")}, QDir::Files);
    }

    // Must stay declared before root, whose initializer calls dir.filePath(); members are
    // initialized in declaration order. Its destructor deletes the folder with everything the test
    // wrote.
    QTemporaryDir dir;
    // Lies several levels below the temporary folder and is not created here, so tests can check
    // that the store makes the whole path itself, and not before the first write.
    QString root = dir.filePath(QStringLiteral("Accounts/ABC/Creations"));
    FakeClock clock{QDateTime(QDate(2025, 3, 14), QTime(15, 0), QTimeZone::utc())};
};

// Moves on by a fixed step every time it is read.
class SteppingClock final : public Clock {
public:
    // The step is in seconds.
    explicit SteppingClock(double step) : m_step(step) {}
    QDateTime now() const override
    {
        // Moves before returning, so the first reading is already one step on: with a step of 40
        // the readings are 15:00:40, 15:01:20 and so on.
        m_now = m_now.addMSecs(qint64(m_step * 1000));
        return m_now;
    }

private:
    double m_step;
    // Mutable because now() is const in the Clock interface yet has to move the time.
    mutable QDateTime m_now = QDateTime(QDate(2025, 3, 14), QTime(15, 0), QTimeZone::utc());
};

} // namespace

// ---- loading ----

TEST_F(CreationStoreFiles, LoadsTheVersionsItKnowsAndNothingElse)
{
    const CreationProject teaser = fresh(QStringLiteral("Teaser"));
    const QUuid gone = QUuid::createUuid();
    const QList<CreationExport> saved{exported(QStringLiteral("saved.png"))};

    // deletionKept and savedKept say whether the deleted id and the saved media written to the
    // file should be visible after loading.
    struct Case {
        const char* name;
        Json json;
        int projects;
        bool deletionKept;
        bool savedKept;
    };
    // Takes the JSON by value, so the caller's copy keeps the key.
    const auto without = [](Json json, const char* key) {
        json.erase(key);
        return json;
    };
    // Version 1 yields neither deletions nor saved media, version 2 only deletions, version 3
    // both. A key that the version does not use may be present or absent without harm.
    const QList<Case> readable{
        {"version 1 ignores the later keys", indexJson(1, {teaser}, {gone}, saved), 1, false, false},
        {"version 1 without them", without(without(indexJson(1, {teaser}), "savedExports"), "deletedProjectIDs"), 1, false,
         false},
        {"version 2 ignores saved media", indexJson(2, {teaser}, {gone}, saved), 1, true, false},
        {"version 2 without saved media", without(indexJson(2, {teaser}, {gone}), "savedExports"), 1, true, false},
        {"version 3", indexJson(3, {teaser}, {gone}, saved), 1, true, true},
    };
    // Each round overwrites the same index file and loads it with a new store, so nothing carries
    // over from the case before.
    for (const Case& c : readable) {
        writeIndex(c.json);
        const auto store = openStore();
        EXPECT_FALSE(store->readOnly()) << c.name;
        EXPECT_EQ(store->error(), std::nullopt) << c.name;
        EXPECT_EQ(store->projects(), QList<CreationProject>{teaser}) << c.name;
        EXPECT_EQ(store->wasDeleted(gone), c.deletionKept) << c.name;
        EXPECT_EQ(store->savedExports(), c.savedKept ? saved : QList<CreationExport>{}) << c.name;
    }

    Json duplicateIDs = indexJson(3, {teaser, teaser});
    Json deletedButListed = indexJson(3, {teaser}, {teaser.id});
    // An empty reason means that only the prefix of the error is checked. Versions 0 and -1 get
    // the same message as version 4, so whatever lies outside 1 to 3 counts as newer. The version
    // 9 entry has no projects key and still gets that message, which shows that the version is
    // judged before the records are decoded.
    const QList<std::pair<Json, QString>> unreadable{
        {without(indexJson(2, {teaser}), "deletedProjectIDs"), {}},
        {without(indexJson(3, {teaser}), "savedExports"), {}},
        {indexJson(4, {teaser}), newerLibrary},
        {indexJson(0, {teaser}), newerLibrary},
        {indexJson(-1, {teaser}), newerLibrary},
        {Json{{"schemaVersion", 9}, {"shelves", Json::array()}}, newerLibrary},
        {duplicateIDs, invalidRecords},
        {deletedButListed, invalidRecords},
    };
    for (const auto& [json, reason] : unreadable) {
        writeIndex(json);
        // Taken after writing and before opening, so the comparison below also covers changes made
        // by loading alone.
        const QByteArray before = readBytes(indexPath());
        const auto store = openStore();
        EXPECT_TRUE(store->readOnly()) << json.dump();
        ASSERT_TRUE(store->error().has_value());
        EXPECT_TRUE(store->error()->startsWith(cannotOpen)) << store->error()->toStdString();
        if (!reason.isEmpty()) {
            EXPECT_EQ(*store->error(), cannotOpen + reason);
        }
        EXPECT_TRUE(store->projects().isEmpty());
        EXPECT_TRUE(store->savedExports().isEmpty());

        // Never overwritten.
        EXPECT_EQ(failureMessage<ContentError>([&] { store->save(fresh(QStringLiteral("New"))); }), needsRecovery);
        EXPECT_EQ(failureMessage<ContentError>([&] { store->commit({}); }), needsRecovery);
        EXPECT_EQ(readBytes(indexPath()), before);
        // The refusal comes before the lock file is created, so a read-only library gains no new
        // files.
        EXPECT_FALSE(QFile::exists(lockPath()));
        EXPECT_FALSE(QFile::exists(backupPath()));
    }

    // Text that is not JSON at all ends in the same read-only state; only the prefix is checked
    // because the rest is not fixed here.
    writeBytes(indexPath(), "{ not json");
    const auto garbled = openStore();
    EXPECT_TRUE(garbled->readOnly());
    EXPECT_TRUE(garbled->error()->startsWith(cannotOpen));
}

TEST_F(CreationStoreFiles, WithoutAnIndexTheFirstSaveCreatesFolderLockAndIndexButNoBackup)
{
    const auto store = openStore();
    EXPECT_FALSE(store->readOnly());
    EXPECT_TRUE(store->projects().isEmpty());
    EXPECT_FALSE(store->hasRecovery());
    EXPECT_EQ(store->root(), rootURL());
    // The folder name is the id in upper case without braces, although the id is given in lower
    // case, and the URL ends in a slash.
    EXPECT_EQ(store->directory(QUuid(QStringLiteral("{0a1b2c3d-0000-4000-8000-00000000000f}"))),
              QUrl::fromLocalFile(file(QStringLiteral("0A1B2C3D-0000-4000-8000-00000000000F/"))));
    EXPECT_FALSE(QFileInfo::exists(root)); // nothing is made before a write

    int announced = 0;
    QObject::connect(store.get(), &CreationStore::projectsChanged, [&] { ++announced; });
    const CreationProject saved = store->save(fresh(QStringLiteral("Cover")));
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(QFileInfo(indexPath()).isFile());
    // There was no earlier index to copy, so the first write has nothing to back up.
    EXPECT_FALSE(QFile::exists(backupPath()));
    EXPECT_FALSE(store->hasRecovery());

    // lstat() does not follow links, so S_ISREG below fails if the lock path is a symbolic link.
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(lockPath()).constData(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    // Read and write for the owner, nothing for group and others.
    EXPECT_EQ(info.st_mode & 0777, 0600);

    const Json json = Json::parse(readBytes(indexPath()).toStdString());
    EXPECT_EQ(json.at("schemaVersion"), 3);
    EXPECT_EQ(json.at("projects").size(), 1u);
    EXPECT_EQ(json.at("projects")[0].at("revision"), StoredJson::uuidText(*saved.revision).toStdString());
    EXPECT_EQ(openStore()->projects(), QList<CreationProject>{saved});
}

// ---- saving one creation ----

TEST_F(CreationStoreFiles, SavingStampsRevisionsAndRefusesStaleCopies)
{
    const auto store = openStore();
    const CreationProject draft = fresh(QStringLiteral("Teaser"), CreationKind::video);
    // Puts five seconds between creating the draft and saving it, so that updated and created
    // differ and a mix-up of the two would show.
    clock.advance(5);
    const CreationProject first = store->save(draft);
    ASSERT_TRUE(first.revision.has_value());
    EXPECT_EQ(first.updated, clock.now());
    EXPECT_EQ(first.created, draft.created);
    EXPECT_EQ(store->projects(), QList<CreationProject>{first});
    EXPECT_EQ(store->project(first.id), first);

    clock.advance(1);
    CreationProject edited = first;
    edited.notes = QStringLiteral("second take");
    const CreationProject second = store->save(edited);
    EXPECT_NE(second.revision, first.revision);
    EXPECT_EQ(store->projects(), QList<CreationProject>{second});

    // Copies based on an older revision lose.
    EXPECT_EQ(failureMessage<ContentError>([&] { store->save(draft); }), staleRevision);
    // first was current until second was saved. draft has no revision at all, but its id is
    // already stored, so it is refused as stale too instead of being added as new.
    EXPECT_EQ(failureMessage<ContentError>([&] { store->save(first); }), staleRevision);
    CreationProject orphan = fresh(QStringLiteral("Orphan"));
    // A revision claims that the creation was stored before. As its id is unknown here, the save
    // is refused and does not add it again.
    orphan.revision = QUuid::createUuid();
    EXPECT_EQ(failureMessage<ContentError>([&] { store->save(orphan); }),
              QStringLiteral("This creation is no longer in the library."));

    // New creations go to the end; a stored one keeps its place.
    const CreationProject other = store->save(fresh(QStringLiteral("Other")));
    // second is still the current revision although another creation was saved in between:
    // revisions belong to one creation, not to the library.
    const CreationProject third = store->save(second);
    EXPECT_EQ(store->projects(), (QList<CreationProject>{third, other}));
    EXPECT_EQ(openStore()->projects(), store->projects());
}

TEST_F(CreationStoreFiles, TitlesAreTrimmedAndMustSaySomething)
{
    const auto store = openStore();
    EXPECT_EQ(store->save(fresh(QStringLiteral(" \n\t Single \r\n"))).title, QStringLiteral("Single"));
    // Trimming covers Unicode spaces too: a no-break space and a line separator together still
    // count as an empty title.
    for (const QString& title : {QString(), QStringLiteral(" \n\t "), QStringLiteral("\u00A0\u2028")})
        EXPECT_EQ(failureMessage<ContentError>([&] { store->save(fresh(title)); }), QStringLiteral("Give this creation a name."));
    EXPECT_EQ(store->projects().size(), 1);
}

TEST_F(CreationStoreFiles, ValidationOfTheWholeList)
{
    const CreationProject a = fresh(QStringLiteral("A"));
    CreationProject b = fresh(QStringLiteral("B"));
    // validate() is static and needs no store or folder, so the rules can be tried on plain lists.
    const auto message = [](const QList<CreationProject>& projects, const QSet<QUuid>& deleted) {
        return failureMessage<ContentError>([&] { CreationStore::validate(projects, deleted); });
    };
    // A deleted id need not match a listed creation; it must just not be listed as well.
    EXPECT_EQ(message({a, b}, {QUuid::createUuid()}), noFailure);
    EXPECT_EQ(message({a, a}, {}), invalidRecords);
    EXPECT_EQ(message({a, b}, {b.id}), invalidRecords);
    CreationProject untitled = b;
    // In a whole list a blank title is an invalid record, while save() on one creation reports it
    // with a message asking for a name.
    untitled.title = QStringLiteral("  ");
    EXPECT_EQ(message({a, untitled}, {}), invalidRecords);
    const CreationExport made = exported(QStringLiteral("x.mp4"));
    b.exports = {made, made};
    EXPECT_EQ(message({a, b}, {}), invalidRecords);
    // Export ids are compared within one creation only.
    CreationProject c = a;
    c.exports = {made};
    b.exports = {made};
    EXPECT_EQ(message({c, b}, {}), noFailure);

    // A commit that breaks a rule writes nothing.
    const auto store = openStore();
    EXPECT_EQ(failureMessage<ContentError>([&] { store->commit({a, a}); }), invalidRecords);
    // Validation comes before any file work, so not even the folder was made.
    EXPECT_FALSE(QFileInfo::exists(root));
}

TEST_F(CreationStoreFiles, CommitKeepsOrReplacesDeletionsAndSavedMedia)
{
    const auto store = openStore();
    const CreationProject a = store->save(fresh(QStringLiteral("A")));
    const CreationProject b = store->save(fresh(QStringLiteral("B")));
    const QList<CreationExport> saved{exported(QStringLiteral("one.png"))};

    int savedAnnounced = 0;
    QObject::connect(store.get(), &CreationStore::savedExportsChanged, [&] { ++savedAnnounced; });
    // commit() replaces the whole list, so A has to be left out of the projects as well as named
    // in the deleted set; listing it in both would be refused as invalid.
    store->commit({b}, QSet<QUuid>{a.id}, saved);
    EXPECT_EQ(store->projects(), QList<CreationProject>{b});
    EXPECT_TRUE(store->wasDeleted(a.id));
    EXPECT_EQ(store->project(a.id), std::nullopt);
    EXPECT_EQ(store->savedExports(), saved);
    EXPECT_EQ(savedAnnounced, 1);

    // Without the optional arguments both stay.
    store->commit({b});
    EXPECT_TRUE(store->wasDeleted(a.id));
    EXPECT_EQ(store->savedExports(), saved);
    const auto reloaded = openStore();
    EXPECT_TRUE(reloaded->wasDeleted(a.id));
    EXPECT_EQ(reloaded->savedExports(), saved);

    // The deletion is reported before the revision is looked at. duplicate() below makes no such
    // distinction and calls a deleted creation not found, the same as an unknown id.
    EXPECT_EQ(failureMessage<ContentError>([&] { store->save(a); }), wasDeletedMessage);
    EXPECT_EQ(failureMessage<ContentError>([&] { store->duplicate(a.id); }), QStringLiteral("Creation not found."));
    EXPECT_EQ(failureMessage<ContentError>([&] { store->duplicate(QUuid::createUuid()); }), QStringLiteral("Creation not found."));
}

// ---- values the model keeps but cannot read back ----

TEST_F(CreationStoreFiles, AValueThatWouldNotReadBackIsRefusedAndTheFileKept)
{
    const auto store = openStore();
    const CreationProject good = store->save(fresh(QStringLiteral("Teaser"), CreationKind::video));
    const QByteArray before = readBytes(indexPath());
    clock.advance(60);

    CreationProject draft = good;
    // Apart from the speed the clip is acceptable: further down the same draft saves once the
    // speed is 2.
    VideoClip clip;
    clip.source.path = QStringLiteral("/media/a.mov");
    clip.sourceDuration = 4;
    clip.outPoint = 4;
    clip.speed = 20; // out of range
    draft.video.clips = {clip};

    EXPECT_EQ(failureMessage<ContentError>([&] { store->save(draft); }), outOfRange);
    EXPECT_EQ(readBytes(indexPath()), before);
    // A second successful save would have made a backup, so its absence shows that the values are
    // checked before the backup step.
    EXPECT_FALSE(QFile::exists(backupPath()));
    EXPECT_EQ(store->projects(), QList<CreationProject>{good});
    EXPECT_EQ(store->error(), std::nullopt);

    // The editor keeps the draft as an unsaved edit; the library still loads and saves.
    const QUuid session = QUuid::createUuid();
    // A pending edit is kept without the range check, so the user's draft survives the refused
    // save, speed 20 included.
    store->retainPending(draft, session);
    ASSERT_TRUE(store->pendingEdit(good.id).has_value());
    EXPECT_EQ(store->pendingEdit(good.id)->project.video.clips, draft.video.clips);
    EXPECT_FALSE(openStore()->readOnly());
    // The draft still carries the revision of good, and the refused save did not change the stored
    // one, so the corrected draft is not stale.
    draft.video.clips[0].speed = 2;
    EXPECT_EQ(store->save(draft).video.clips[0].speed, 2);

    // A freeze frame of no length is refused the same way.
    CreationProject frozen = *store->project(good.id);
    // Zero is outside the allowed range, not a way of saying that there is no freeze frame.
    frozen.video.clips[0].freezeDuration = 0;
    EXPECT_EQ(failureMessage<ContentError>([&] { store->save(frozen); }), outOfRange);
    EXPECT_FALSE(openStore()->readOnly());
}

// ---- backup ----

TEST_F(CreationStoreFiles, BacksUpThePreviousIndexAtMostEveryThirtySeconds)
{
    {
        // The seed store is gone before the next one opens, so that one starts from an existing
        // index and has made no backup of its own yet.
        const auto seed = openStore();
        seed->save(fresh(QStringLiteral("Seed")));
    }
    const QByteArray loaded = readBytes(indexPath());
    const auto store = openStore();
    CreationProject project = store->projects().first();

    // The first write after loading backs up what was loaded.
    project = store->save(project);
    EXPECT_EQ(readBytes(backupPath()), loaded);
    EXPECT_TRUE(store->hasRecovery());

    // Ten seconds after the backup is too early, so the index moves on while the backup still
    // holds the seed.
    clock.advance(10);
    project = store->save(project);
    EXPECT_EQ(readBytes(backupPath()), loaded);

    // 10 + 20 = 30 seconds does not count as due: the gap has to be greater than thirty.
    clock.advance(20); // exactly 30 s after the backup
    project = store->save(project);
    EXPECT_EQ(readBytes(backupPath()), loaded);
    const QByteArray previous = readBytes(indexPath());

    // Now 30.5 seconds have passed, so this save copies the index as it stood just before, which
    // is what previous holds.
    clock.advance(0.5);
    project = store->save(project);
    EXPECT_EQ(readBytes(backupPath()), previous);
    const QByteArray next = readBytes(indexPath());

    // A clock that went back makes no backup either.
    clock.advance(-120);
    store->save(project);
    EXPECT_EQ(readBytes(backupPath()), previous);
    EXPECT_NE(next, readBytes(indexPath()));
}

TEST_F(CreationStoreFiles, KeptBytesThatDoNotDecodeAreNoBackup)
{
    const CreationProject teaser = fresh(QStringLiteral("Teaser"));
    writeIndex(indexJson(3, {teaser}));
    const QByteArray backup = readBytes(indexPath());
    // The backup gets the good bytes first; then the index is damaged, so the two files differ and
    // an overwritten backup would show.
    writeBytes(backupPath(), backup);
    writeBytes(indexPath(), "damaged");

    // The clock moves 40 s on every reading, so the write of the recovery finds its backup due
    // and the kept bytes (the damaged index) fail to decode.
    SteppingClock stepping(40);
    // Built directly because openStore() would pass the fixture's clock, which stands still
    // between readings.
    CreationStore store(rootURL(), stepping);
    ASSERT_TRUE(store.readOnly());
    store.recoverLibrary();
    EXPECT_FALSE(store.readOnly());
    // Had the damaged bytes been copied, the one readable snapshot would have been lost during its
    // own recovery.
    EXPECT_EQ(readBytes(backupPath()), backup);
    EXPECT_EQ(store.projects().size(), 1);
}

// ---- the lock ----

TEST_F(CreationStoreFiles, AHeldLockRefusesTheWriteAndChangesNothing)
{
    const auto store = openStore();
    const CreationProject saved = store->save(fresh(QStringLiteral("Teaser")));
    clock.advance(60);
    const QByteArray before = readBytes(indexPath());

    // A second open of the lock file, as another copy of the app makes it; flock locks belong to
    // the open file description, so this one conflicts even inside this process.
    const int other = ::open(QFile::encodeName(lockPath()).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    // LOCK_NB makes a lock held elsewhere fail at once, so the test cannot hang here.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(failureMessage<ContentError>([&] { store->save(saved); }), lockHeld);
    EXPECT_EQ(failureMessage<ContentError>([&] { store->commit({}); }), lockHeld);
    EXPECT_EQ(readBytes(indexPath()), before);
    EXPECT_FALSE(QFile::exists(backupPath()));
    // The list in memory stays at the last saved state too, not at the refused one.
    EXPECT_EQ(store->projects(), QList<CreationProject>{saved});

    ::flock(other, LOCK_UN);
    ::close(other);
    // The same value saves now: the refused attempts gave it no new revision, so it is not stale.
    EXPECT_EQ(failureMessage<ContentError>([&] { store->save(saved); }), noFailure);
    EXPECT_TRUE(QFile::exists(backupPath()));
}

TEST_F(CreationStoreFiles, TwoStoresInOneProcessSeeEachOthersLock)
{
    const auto first = openStore();
    const auto second = openStore();
    // The first store publishes its write while it still holds the lock.
    QString secondResult;
    // The slot runs directly inside first->save(), so secondResult is filled before that call
    // returns. The exact message matters: with the lock already free, second would instead find an
    // index that appeared since it loaded and report a change elsewhere.
    QObject::connect(first.get(), &CreationStore::projectsChanged,
                     [&] { secondResult = failureMessage<ContentError>([&] { second->save(fresh(QStringLiteral("B"))); }); });
    first->save(fresh(QStringLiteral("A")));
    EXPECT_EQ(secondResult, lockHeld);
    EXPECT_TRUE(second->projects().isEmpty());
}

TEST_F(CreationStoreFiles, ALockPathThatIsASymbolicLinkIsNotOpened)
{
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.lock"));
    writeBytes(elsewhere, "keep");
    QDir().mkpath(root);
    // The link sits at the lock path and points to a file outside the library, whose content must
    // survive.
    ASSERT_TRUE(QFile::link(elsewhere, lockPath()));
    const auto store = openStore();
    EXPECT_EQ(failureMessage<ContentError>([&] { store->save(fresh(QStringLiteral("A"))); }),
              QStringLiteral("Could not open the creation library for writing. Nothing was changed."));
    // Without the lock nothing is written, so the save stops before the index is created.
    EXPECT_FALSE(QFile::exists(indexPath()));
    EXPECT_EQ(readBytes(elsewhere), QByteArray("keep"));
}

TEST_F(CreationStoreFiles, AProcessKilledDuringASaveLosesNoSavedCreation)
{
    const auto store = openStore();
    const CreationProject first = store->save(fresh(QStringLiteral("First")));
    const CreationProject second = store->save(fresh(QStringLiteral("Second"), CreationKind::video));

    // Another copy of the app saves a creation, then dies during its next save: after writing the
    // backup and the whole new index to its temporary file, before renaming it into place. The
    // child is forked here, so it works on this test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    // The child takes the lock by hand, since its own save has already released it. The
    // replacement is an empty index, so a wrongly finished rename would show as lost creations.
    // QSaveFile renames only on commit(), which is not called, and SIGKILL runs no destructors, so
    // the temporary file stays behind. A failed setup step exits with code 1, which is not death
    // by signal and fails the test.
    EXPECT_EXIT(
        {
            CreationStore child(rootURL(), clock);
            child.save(CreationProject(QStringLiteral("Child"), CreationKind::graphic, clock));
            const int lock = ::open(QFile::encodeName(lockPath()).constData(), O_RDWR | O_CLOEXEC);
            if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0)
                std::_Exit(1);
            AtomicFile::write(backupPath(), readBytes(indexPath()));
            const QByteArray replacement = StoredJson::encode(CreationIndex{});
            QSaveFile index(indexPath());
            if (!index.open(QIODevice::WriteOnly) || index.write(replacement) != replacement.size() || !index.flush())
                std::_Exit(1);
            std::raise(SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");

    const auto reloaded = openStore();
    ASSERT_FALSE(reloaded->readOnly());
    // The two creations of this process and the one that the child saved completely before it
    // died.
    ASSERT_EQ(reloaded->projects().size(), 3);
    EXPECT_EQ(reloaded->projects()[0], first);
    EXPECT_EQ(reloaded->projects()[1], second);
    EXPECT_EQ(reloaded->projects()[2].title, QStringLiteral("Child"));
    // The dead process's lock went with it.
    EXPECT_EQ(failureMessage<ContentError>([&] { reloaded->save(fresh(QStringLiteral("After"))); }), noFailure);
    // The first store sees that the index changed since it wrote it.
    EXPECT_EQ(failureMessage<ContentError>([&] { store->save(first); }), changedElsewhere);
}

TEST_F(CreationStoreFiles, OpeningRemovesOnlyOldLeftoversOfItsOwnSaves)
{
    const auto store = openStore();
    store->save(fresh(QStringLiteral("First")));
    store->save(fresh(QStringLiteral("Second")));
    // Every leftover holds a valid copy of the index, so the outcome depends on name and age, not
    // on content.
    const auto leftover = [&](const QString& name, qint64 age) {
        const QString at = file(name);
        writeBytes(at, readBytes(indexPath()));
        setModifiedSecondsAgo(at, age);
        return at;
    };
    // Removed are files named after the index or the backup plus a suffix, once they are old
    // enough: 120 and 3600 seconds are, 10 seconds is not.
    const QStringList removed = {leftover(QStringLiteral("projects-v1.json.k3Lm9Z"), 120),
                                 leftover(QStringLiteral("projects-previous.json.PqRsTu"), 3600)};
    // The first two are too young and could belong to a save still running in another process. The
    // last two are old enough, but a lock file or a media file is not what the store's saves leave
    // behind, even with the same suffix.
    const QStringList kept = {leftover(QStringLiteral("projects-v1.json.AbCdEf"), 10),
                              leftover(QStringLiteral("projects-previous.json.GhIjKl"), 10),
                              leftover(QStringLiteral("projects-v1.lock.k3Lm9Z"), 120),
                              leftover(QStringLiteral("Spring.mp4.k3Lm9Z"), 120)};

    // Opening alone does the clean-up; no save is needed.
    const auto reopened = openStore();
    for (const QString& path : removed)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    for (const QString& path : kept)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_EQ(reopened->projects(), store->projects());
}

// ---- changes made elsewhere ----

TEST_F(CreationStoreFiles, DeletionsMadeElsewhereAreTakenOverAndTheWriteRefused)
{
    const auto store = openStore();
    const CreationProject a = store->save(fresh(QStringLiteral("A")));
    const CreationProject b = store->save(fresh(QStringLiteral("B")));
    const QUuid sessionA = QUuid::createUuid();
    const QUuid sessionB = QUuid::createUuid();
    store->retainPending(a, sessionA);
    store->retainPending(b, sessionB);

    // Another copy of the app deletes A.
    {
        const auto other = openStore();
        clock.advance(1);
        // This is a complete new list, so B has to be passed along or it would vanish as well.
        other->commit({b}, QSet<QUuid>{a.id});
    }
    const QByteArray written = readBytes(indexPath());

    int projectsAnnounced = 0;
    QObject::connect(store.get(), &CreationStore::projectsChanged, [&] { ++projectsAnnounced; });
    // The write is refused, yet the deletion found in the other index is taken over: A leaves the
    // list and loses its pending edit, while B keeps both.
    EXPECT_EQ(failureMessage<ContentError>([&] { store->save(b); }), changedElsewhere);
    EXPECT_EQ(store->projects(), QList<CreationProject>{b});
    EXPECT_EQ(projectsAnnounced, 1);
    EXPECT_TRUE(store->wasDeleted(a.id));
    EXPECT_EQ(store->pendingEdit(a.id), std::nullopt);
    EXPECT_TRUE(store->pendingEdit(b.id).has_value());
    // The deletion check comes before the check for outside changes, so A gets the more exact
    // message even though the index is also out of date.
    EXPECT_EQ(failureMessage<ContentError>([&] { store->save(a); }), wasDeletedMessage);
    // The store never reloads, so every later write is refused.
    EXPECT_EQ(failureMessage<ContentError>([&] { store->save(b); }), changedElsewhere);
    // Makes the same comparison with the disk as a save, without a creation to write.
    EXPECT_EQ(failureMessage<ContentError>([&] { store->ensureCurrentIndex(); }), changedElsewhere);
    EXPECT_EQ(readBytes(indexPath()), written);
}

TEST_F(CreationStoreFiles, OnlyReadableValidIndexesOfVersionTwoOrThreeHandOverDeletions)
{
    const CreationProject a = fresh(QStringLiteral("A"));
    const CreationProject b = fresh(QStringLiteral("B"));
    struct Case {
        const char* name;
        Json json;
    };
    Json undecodable = indexJson(3, {b}, {a.id});
    // A kind the model does not know makes the project fail to decode, although the JSON itself is
    // well formed and its deletion list is intact.
    undecodable["projects"][0]["kind"] = "sculpture";
    const QList<Case> cases{
        {"version 1", indexJson(1, {b}, {a.id})},
        {"version 4", indexJson(4, {b}, {a.id})},
        {"invalid", indexJson(3, {b, b}, {a.id})},
        {"undecodable", undecodable},
    };
    for (const Case& c : cases) {
        // Each round starts without an index, so that a, which has no revision, is accepted as new
        // again.
        QDir(root).removeRecursively();
        const auto store = openStore();
        const CreationProject savedA = store->save(a);
        // Replaces the index behind the store's back; in each case the file names A as deleted.
        writeIndex(c.json);
        // The write is refused whether or not the foreign index can be used; the cases differ from
        // the test above only in that no deletion is taken over.
        EXPECT_EQ(failureMessage<ContentError>([&] { store->ensureCurrentIndex(); }), changedElsewhere) << c.name;
        EXPECT_FALSE(store->wasDeleted(a.id)) << c.name;
        EXPECT_EQ(store->projects(), QList<CreationProject>{savedA}) << c.name;
    }
}

TEST_F(CreationStoreFiles, AnIndexThatVanishedOrAppearedIsAChangeElsewhere)
{
    {
        const auto store = openStore();
        const CreationProject a = store->save(fresh(QStringLiteral("A")));
        ASSERT_TRUE(QFile::remove(indexPath()));
        EXPECT_EQ(failureMessage<ContentError>([&] { store->save(a); }), changedElsewhere);
        // The refused save must not bring the removed index back.
        EXPECT_FALSE(QFile::exists(indexPath()));
    }
    {
        const auto store = openStore(); // no index at load
        // No index at load and none now counts as unchanged, so a new library can make its first
        // save.
        EXPECT_EQ(failureMessage<ContentError>([&] { store->ensureCurrentIndex(); }), noFailure);
        writeIndex(indexJson(3, {fresh(QStringLiteral("Elsewhere"))}));
        const QByteArray written = readBytes(indexPath());
        EXPECT_EQ(failureMessage<ContentError>([&] { store->save(fresh(QStringLiteral("Mine"))); }), changedElsewhere);
        EXPECT_EQ(readBytes(indexPath()), written);
    }
}

// ---- recovery ----

TEST_F(CreationStoreFiles, RecoveringTheLibrarySetsTheUnreadableIndexAside)
{
    CreationProject teaser = fresh(QStringLiteral("Teaser"));
    // Recovery keeps stored revisions. With one set here, the recovered creation equals teaser,
    // and teaser can be saved again at the end of the test.
    teaser.revision = QUuid::createUuid();
    const QUuid gone = QUuid::createUuid();
    const QList<CreationExport> saved{exported(QStringLiteral("saved.png"))};
    // The saved media are written into a version 2 file on purpose: the key is there, but that
    // version does not use it.
    writeBytes(backupPath(), StoredJson::serialize(indexJson(2, {teaser}, {gone}, saved)));
    const QByteArray backup = readBytes(backupPath());
    // Version 5 makes the store read-only, which is the state that recoverLibrary() needs in order
    // to act.
    writeIndex(indexJson(5, {}));
    const QByteArray unreadable = readBytes(indexPath());

    const auto store = openStore();
    ASSERT_TRUE(store->readOnly());
    EXPECT_TRUE(store->hasRecovery());
    int readOnlyAnnounced = 0;
    int errorAnnounced = 0;
    QObject::connect(store.get(), &CreationStore::readOnlyChanged, [&] { ++readOnlyAnnounced; });
    QObject::connect(store.get(), &CreationStore::errorChanged, [&] { ++errorAnnounced; });

    store->recoverLibrary();
    EXPECT_FALSE(store->readOnly());
    EXPECT_EQ(store->error(), std::nullopt);
    EXPECT_EQ(readOnlyAnnounced, 1);
    EXPECT_EQ(errorAnnounced, 1);
    EXPECT_EQ(store->projects(), QList<CreationProject>{teaser});
    EXPECT_TRUE(store->wasDeleted(gone));
    EXPECT_TRUE(store->savedExports().isEmpty()); // a version 2 backup holds no saved media

    const QStringList aside = unreadableCopies();
    ASSERT_EQ(aside.size(), 1);
    // Cuts the fixed prefix and the five characters of .json, which leaves the id in the middle of
    // the name.
    const QString uuid = aside.first().mid(QStringLiteral("projects-unreadable-").size()).chopped(5);
    EXPECT_TRUE(StoredJson::parseUuid(uuid).has_value()) << uuid.toStdString();
    EXPECT_EQ(uuid, uuid.toUpper());
    EXPECT_TRUE(aside.first().endsWith(QStringLiteral(".json")));
    EXPECT_EQ(readBytes(file(aside.first())), unreadable);
    // Recovery reads the backup but does not replace it, least of all with the unreadable index.
    EXPECT_EQ(readBytes(backupPath()), backup);
    // The backup was version 2, but the index written from it has the current version.
    EXPECT_EQ(Json::parse(readBytes(indexPath()).toStdString()).at("schemaVersion"), 3);

    // Writable again; a second call does nothing.
    store->recoverLibrary();
    // A second copy here would mean that the call had set aside the good index.
    EXPECT_EQ(unreadableCopies().size(), 1);
    EXPECT_EQ(store->save(teaser).title, QStringLiteral("Teaser"));
    EXPECT_EQ(openStore()->projects().size(), 1);
}

TEST_F(CreationStoreFiles, RecoveryRefusesNewerOrInvalidSnapshots)
{
    writeIndex(indexJson(9, {}));
    const QByteArray unreadable = readBytes(indexPath());
    const auto store = openStore();
    ASSERT_TRUE(store->readOnly());

    // Checks just that the call fails; the wording for a missing backup is left open.
    EXPECT_NE(failureMessage([&] { store->recoverLibrary(); }), noFailure); // no backup at all
    writeBytes(backupPath(), StoredJson::serialize(indexJson(4, {fresh(QStringLiteral("A"))})));
    EXPECT_EQ(failureMessage<ContentError>([&] { store->recoverLibrary(); }), newerSnapshot);
    // The id is unknown as well, but the version of the snapshot is judged first, so the message
    // is about the version.
    EXPECT_EQ(failureMessage<ContentError>([&] { store->recoverCopy(QUuid::createUuid()); }), newerSnapshot);
    const CreationProject a = fresh(QStringLiteral("A"));
    writeBytes(backupPath(), StoredJson::serialize(indexJson(3, {a, a})));
    EXPECT_EQ(failureMessage<ContentError>([&] { store->recoverLibrary(); }), invalidRecords);

    EXPECT_TRUE(store->readOnly());
    // The snapshot is checked before the index is touched: after three failed attempts the
    // unreadable file is still in its place under its own name.
    EXPECT_TRUE(unreadableCopies().isEmpty());
    EXPECT_EQ(readBytes(indexPath()), unreadable);

    // A writable store ignores recoverLibrary() whatever the backup holds.
    QDir(root).removeRecursively();
    const auto writable = openStore();
    // There is no backup now, which made the read-only store fail above; a writable one returns
    // without looking for it.
    writable->recoverLibrary();
    EXPECT_FALSE(QFileInfo::exists(root));
}

TEST_F(CreationStoreFiles, CopiesFromTheBackupAndDuplicates)
{
    const auto store = openStore();
    CreationProject original = fresh(QStringLiteral("Teaser"), CreationKind::video);
    // The following fields get values that differ from a new creation's, so that what a copy keeps
    // and what it resets can be told apart.
    original.notes = QStringLiteral("first notes");
    original.linkedPostIDs = {QUuid::createUuid()};
    original.archived = true;
    original.exports = {exported(QStringLiteral("Video-1.mp4"))};
    original.video.timelineFPS = 60;
    original = store->save(original);
    EXPECT_NE(failureMessage([&] { store->recoverCopy(original.id); }), noFailure); // no backup yet

    // The second write backs up the first.
    CreationProject edited = original;
    edited.notes = QStringLiteral("second notes");
    // The backup now holds the version with the first notes and the library the one with the
    // second.
    edited = store->save(edited);
    ASSERT_TRUE(store->hasRecovery());

    // Separates the copy's timestamps from those of the original.
    clock.advance(3);
    // The content comes from the backup, not from the current library, and is added as a new
    // creation with its own id. Exports, linked posts and the archived flag belong to the original
    // and are not carried over.
    const CreationProject recovered = store->recoverCopy(original.id);
    EXPECT_EQ(recovered.title, QStringLiteral("Teaser recovered"));
    EXPECT_NE(recovered.id, original.id);
    EXPECT_NE(recovered.revision, original.revision);
    EXPECT_EQ(recovered.kind, CreationKind::video);
    EXPECT_EQ(recovered.notes, QStringLiteral("first notes"));
    EXPECT_EQ(recovered.video, original.video);
    EXPECT_EQ(recovered.graphic, original.graphic);
    EXPECT_TRUE(recovered.exports.isEmpty());
    EXPECT_TRUE(recovered.linkedPostIDs.isEmpty());
    EXPECT_FALSE(recovered.archived);
    EXPECT_EQ(recovered.created, clock.now());
    EXPECT_EQ(recovered.updated, clock.now());
    EXPECT_EQ(failureMessage<ContentError>([&] { store->recoverCopy(QUuid::createUuid()); }),
              QStringLiteral("No recovery snapshot for this creation yet."));

    // Unlike the recovered copy, a duplicate starts from the current library, hence the second
    // notes.
    const CreationProject copy = store->duplicate(edited.id);
    EXPECT_EQ(copy.title, QStringLiteral("Teaser copy"));
    EXPECT_EQ(copy.notes, QStringLiteral("second notes"));
    EXPECT_NE(copy.id, edited.id);
    EXPECT_TRUE(copy.exports.isEmpty());
    EXPECT_TRUE(copy.linkedPostIDs.isEmpty());
    EXPECT_FALSE(copy.archived);
    // Both copies were added at the end, and the edited creation was neither replaced nor changed.
    EXPECT_EQ(store->projects(), (QList<CreationProject>{edited, recovered, copy}));
}
