/*
 * Follows fonts through the service from a source file to the lists of names. An import checks
 * extension, size and content, copies the file under the SHA-256 of its bytes, registers the copy
 * and announces it. Registering the bundled fonts takes the library folder first and the resources
 * after it, once per file. The registry used here records calls instead of passing them on, so
 * tests can tell a cached list from a fresh query. It can also stop the first registration
 * halfway, which the threaded test at the end relies on.
 */
#include "AssetFolder.h"

#include "assets/GraphicFontService.h"
#include "graphics/GraphicError.h"
#include "platform/text/FontRegistry.h"
#include "support/FailureMessage.h"

#include "base/Hashing.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSignalSpy>
#include <QWaitCondition>

#include <gtest/gtest.h>

#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The face names DejaVuSans and DejaVuSans-Bold expected below come from these installed files.
const QString dejaVuSans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
const QString dejaVuSansBold = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");

// A folder or a missing file gives empty bytes, which lets the registry below pass such paths on
// to the real reader.
QByteArray fileBytes(const QString& path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Real font files are read as the engine reads them; a text file starting "names:" stands for a
// font with the listed faces. Records what is registered, and can hold the first registration.
class RecordingRegistry : public FontRegistry {
public:
    // With "names:b,a,b" the first six characters are dropped and the rest is split at the commas,
    // giving b, a, b in file order with the duplicate kept.
    QStringList postScriptNames(const QString& path) const override
    {
        const QByteArray bytes = fileBytes(path);
        if (bytes.startsWith("names:"))
            return QString::fromUtf8(bytes.mid(6)).split(QLatin1Char(','));
        return FontRegistry::postScriptNames(path);
    }

    // Returns just the list set by the test, without the registered faces, so the service has to
    // add those itself. The count tells a cached answer from a new query.
    QStringList availableNames() const override
    {
        const QMutexLocker locker(&m_mutex);
        ++m_availableCalls;
        return m_available;
    }

    // Does not call the base class: the font is recorded by its file name and goes no further.
    void registerFile(const QString& path) override
    {
        QMutexLocker locker(&m_mutex);
        // An empty list marks the first registration, so later ones are never held. The held flag
        // is set before the wake-up, so a waiting test thread sees it. Waiting gives up the mutex,
        // which lets other threads read the list meanwhile.
        if (m_holdFirst && m_registered.isEmpty()) {
            m_held = true;
            m_changed.wakeAll();
            // Checked in a loop because the same condition also signals the held flag, and a wait
            // can end without a cause.
            while (m_holdFirst)
                m_changed.wait(&m_mutex);
        }
        // Appended after the hold, so the list stays empty for as long as the first registration
        // is held.
        m_registered.append(QFileInfo(path).fileName());
    }

    void setAvailable(const QStringList& names)
    {
        const QMutexLocker locker(&m_mutex);
        m_available = names;
    }
    // Hands out a copy taken under the lock, because another thread may be appending.
    QStringList registered() const
    {
        const QMutexLocker locker(&m_mutex);
        return m_registered;
    }
    int availableCalls() const
    {
        const QMutexLocker locker(&m_mutex);
        return m_availableCalls;
    }

    // Has to be called before anything is registered; once the list has an entry, no registration
    // is held.
    void holdFirstRegistration()
    {
        const QMutexLocker locker(&m_mutex);
        m_holdFirst = true;
    }
    // Returns at once if the hold has already begun, so it does not matter which thread gets there
    // first.
    void waitUntilHeld()
    {
        QMutexLocker locker(&m_mutex);
        while (!m_held)
            m_changed.wait(&m_mutex);
    }
    void release()
    {
        const QMutexLocker locker(&m_mutex);
        m_holdFirst = false;
        m_changed.wakeAll();
    }

private:
    // Guards the fields below. It is mutable because the const readers lock it too.
    mutable QMutex m_mutex;
    QWaitCondition m_changed;
    QStringList m_available;
    QStringList m_registered;
    mutable int m_availableCalls = 0;
    bool m_holdFirst = false;
    // Stays set after the release: it records that the hold took place.
    bool m_held = false;
};

class GraphicFontServiceTest : public ::testing::Test {
protected:
    QString libraryPath() const { return folder.path(QStringLiteral("Support/CreatorFonts")); }
    QString resourcesPath() const { return folder.path(QStringLiteral("Resources/CreatorFonts")); }
    // Hidden entries and folders are included, so a temporary file left behind by an import would
    // show up. A missing library folder gives an empty list.
    QStringList libraryFiles() const
    {
        return QDir(libraryPath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    // A copy of a real font file at `relative`.
    QString font(const QString& relative, const QString& source = dejaVuSans) const
    {
        return folder.file(relative, fileBytes(source));
    }
    static QUrl url(const QString& path) { return QUrl::fromLocalFile(path); }

    // The service works with the folder and the registry, so both are declared ahead of it and
    // outlive it. The spy comes last, as it needs the service's notifier, and counts from the
    // first import of each test.
    AssetFolder folder;
    RecordingRegistry registry;
    GraphicFontService service{registry, [this] { return url(libraryPath()); }, [this] { return resourcesPath(); }};
    QSignalSpy imports{&service.notifier(), &GraphicFontNotifier::imported};
};

TEST_F(GraphicFontServiceTest, RefusedImportsRegisterNothingAndAnnounceNothing)
{
    // Sets the size without writing data, so a file of 32 MB takes next to no time or disk space.
    const auto sparse = [this](const QString& name, qint64 size) {
        const QString path = folder.file(name, {});
        EXPECT_EQ(::truncate(QFile::encodeName(path).constData(), size), 0);
        return path;
    };
    // Opening a pipe for reading blocks until somebody writes to it. The import must therefore
    // refuse it by file type before opening it, or the test would hang.
    const auto pipe = [this](const QString& name) {
        const QString path = folder.path(name);
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        return path;
    };
    // The message shows which check refused the file: the extension, then the size, then the
    // content.
    const QString wrongKind = QStringLiteral("Choose an OpenType (.otf) or TrueType (.ttf) font.");
    const QString wrongSize = QStringLiteral("Choose a font smaller than 32 MB.");
    const QString notAFont = QStringLiteral("This file does not contain a supported font.");
    struct Case {
        QUrl source;
        QString message;
    };
    // The first three files hold real font bytes, so the name alone refuses them. At 33,554,432
    // bytes a file passes the size check and fails on its content; one byte more fails on size. A
    // file called just ".ttf" counts as having that extension, so it gets as far as the content
    // check.
    const Case cases[] = {
        {url(font(QStringLiteral("In/Collection.ttc"))), wrongKind},
        {url(font(QStringLiteral("In/Web.woff"))), wrongKind},
        {url(font(QStringLiteral("In/NoExtension"))), wrongKind},
        {QUrl(QStringLiteral("https://example.com/Font.ttf")), wrongKind},
        {url(folder.file(QStringLiteral("In/Empty.otf"), {})), wrongSize},
        {url(folder.folder(QStringLiteral("In/Folder.ttf"))), wrongSize},
        {url(pipe(QStringLiteral("Pipe.ttf"))), wrongSize},
        {url(sparse(QStringLiteral("In/TooLarge.ttf"), 33'554'433)), wrongSize},
        {url(sparse(QStringLiteral("In/Largest.ttf"), 33'554'432)), notAFont},
        {url(folder.file(QStringLiteral("In/Notes.ttf"), "Not a font at all.\n")), notAFont},
        {url(folder.file(QStringLiteral("In/.ttf"), "Not a font at all.\n")), notAFont},
        {url(folder.path(QStringLiteral("In/Missing.ttf"))), QStringLiteral("The font file could not be found.")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(failureMessage<GraphicError>([&] { service.importLocal(c.source, std::nullopt); }), c.message)
            << c.source.toString().toStdString();
    }
    // Checked after the whole table, so no refused file may leave a copy or a partial file behind.
    EXPECT_TRUE(libraryFiles().isEmpty());
    EXPECT_TRUE(registry.registered().isEmpty());
    EXPECT_EQ(imports.count(), 0);
}

TEST_F(GraphicFontServiceTest, AnUnreadableCopyFailsAndStaysInTheLibrary)
{
    const QString source = font(QStringLiteral("In/Sans.ttf"));
    // The copy is named after the bytes of the source, so this works out in advance where the
    // import will look.
    const QString name = Hashing::sha256Hex(fileBytes(source)) + QStringLiteral(".ttf");
    // Takes that name with other content. The import keeps the file it finds there and does not
    // write over it, then fails to read a font from it.
    folder.file(QStringLiteral("Support/CreatorFonts/") + name, "damaged");
    // Fills the cache before the failure. This is the one query counted below, so a later rise
    // would mean the failed import had dropped the cache.
    const QStringList before = service.names();

    EXPECT_EQ(failureMessage<GraphicError>([&] { service.importLocal(url(source), std::nullopt); }),
              QStringLiteral("The copied font could not be read."));
    EXPECT_EQ(libraryFiles(), QStringList{name});
    EXPECT_EQ(folder.read(QStringLiteral("Support/CreatorFonts/") + name), "damaged");
    EXPECT_TRUE(registry.registered().isEmpty());
    EXPECT_EQ(imports.count(), 0);
    EXPECT_EQ(registry.availableCalls(), 1);
    EXPECT_EQ(service.names(), before);
    EXPECT_EQ(registry.availableCalls(), 1) << "the cache stays";
}

TEST_F(GraphicFontServiceTest, SameBytesImportToOneContentNamedFile)
{
    const QString digest = Hashing::sha256Hex(fileBytes(dejaVuSans));
    // A SHA-256 digest has 32 bytes, which makes 64 hex digits.
    ASSERT_EQ(digest.size(), 64);
    const QUrl expected = url(libraryPath() + QLatin1Char('/') + digest + QStringLiteral(".ttf"));

    // The source ends in .TTF but the copy ends in .ttf: the extension is put in lower case.
    EXPECT_EQ(service.importLocal(url(font(QStringLiteral("In/DejaVuSans.TTF"))), std::nullopt), expected);
    EXPECT_EQ(imports.count(), 1) << "announced on the calling thread before the return";
    EXPECT_EQ(service.importLocal(url(font(QStringLiteral("In/Copy of it.ttf"))), std::nullopt), expected);
    // The second import is announced although it adds no file and no registration: the checks
    // below find one of each.
    EXPECT_EQ(imports.count(), 2);

    EXPECT_EQ(libraryFiles(), QStringList{digest + QStringLiteral(".ttf")});
    EXPECT_EQ(fileBytes(expected.toLocalFile()), fileBytes(dejaVuSans));
    EXPECT_EQ(registry.registered(), QStringList{digest + QStringLiteral(".ttf")});
    EXPECT_EQ(service.importedURLs(), QList<QUrl>{expected});
    EXPECT_EQ(service.importedNames(), QStringList{QStringLiteral("DejaVuSans")});
    EXPECT_TRUE(service.names().contains(QStringLiteral("DejaVuSans")));
}

TEST_F(GraphicFontServiceTest, ImportIntoAGivenFolderKeepsTheLowerCaseExtension)
{
    // The bytes are TrueType, yet the copy ends in .otf: the extension comes from the source's
    // name and not from its content.
    const QString source = font(QStringLiteral("In/Sans.OTF"));
    const QString target = folder.path(QStringLiteral("Design/Fonts"));
    // With a folder given, the copy goes there, the library gets nothing, and the import is still
    // announced.
    const QUrl copy = service.importLocal(url(source), url(target));
    EXPECT_EQ(copy, url(target + QLatin1Char('/') + Hashing::sha256Hex(fileBytes(source)) + QStringLiteral(".otf")));
    EXPECT_TRUE(QFileInfo(copy.toLocalFile()).isFile());
    EXPECT_TRUE(libraryFiles().isEmpty());
    EXPECT_EQ(imports.count(), 1);
}

TEST_F(GraphicFontServiceTest, NamesAreCachedUntilARegistrationAndImportedNamesUntilAnImport)
{
    // Given out of order and in mixed case to show that the merged list is sorted without regard
    // to case: Alpha, beta, then the two spellings of eta, Gamma, zeta.
    registry.setAvailable({QStringLiteral("beta"), QStringLiteral("Alpha"), QStringLiteral("Gamma")});
    folder.file(QStringLiteral("Support/CreatorFonts/one.ttf"), "names:zeta,Eta,eta");
    const QStringList all = {QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("Eta"),
                             QStringLiteral("eta"), QStringLiteral("Gamma"), QStringLiteral("zeta")};
    service.registerBundled();
    QStringList names = service.names();
    // Names equal without case keep no particular order.
    EXPECT_EQ(names.mid(0, 2), all.mid(0, 2));
    EXPECT_EQ(QSet<QString>(names.cbegin() + 2, names.cbegin() + 4), QSet<QString>({all[2], all[3]}));
    EXPECT_EQ(names.mid(4), all.mid(4));
    // This list is sorted by character code instead, where capitals come first, so Eta is certain
    // to precede eta.
    EXPECT_EQ(service.importedNames(), QStringList({QStringLiteral("Eta"), QStringLiteral("eta"), QStringLiteral("zeta")}));

    // Changes nobody registered stay unseen.
    registry.setAvailable({QStringLiteral("Delta")});
    // Put straight into the folder without a call to the service, so neither list has a reason to
    // be rebuilt.
    folder.file(QStringLiteral("Support/CreatorFonts/two.otf"), "names:Omega");
    EXPECT_EQ(service.names(), names);
    EXPECT_EQ(service.importedNames().size(), 3);
    // Names were asked for twice but queried once: the second answer came from the cache.
    EXPECT_EQ(registry.availableCalls(), 1);

    // A design's font from outside the library joins the names only.
    service.registerURL(url(font(QStringLiteral("Design/Bold.ttf"), dejaVuSansBold)));
    // The registration dropped the cached names, so the registry is asked again. Delta appears and
    // Alpha goes, while zeta remains because the service remembers the names it registered itself.
    names = service.names();
    EXPECT_TRUE(names.contains(QStringLiteral("DejaVuSans-Bold")));
    EXPECT_TRUE(names.contains(QStringLiteral("Delta")));
    EXPECT_FALSE(names.contains(QStringLiteral("Alpha")));
    EXPECT_TRUE(names.contains(QStringLiteral("zeta"))) << "registered names stay";
    EXPECT_FALSE(service.importedNames().contains(QStringLiteral("DejaVuSans-Bold")));
    // Registering alone does not refresh the imported names, so the file added above is still
    // unseen.
    EXPECT_FALSE(service.importedNames().contains(QStringLiteral("Omega")));

    // An import drops both lists.
    service.importLocal(url(font(QStringLiteral("In/Sans.ttf"))), std::nullopt);
    EXPECT_TRUE(service.names().contains(QStringLiteral("DejaVuSans")));
    // Three queries in all: the first list, the one after the registration and the one after the
    // import.
    EXPECT_EQ(registry.availableCalls(), 3);
    // Omega appears now because the import makes the service look through the library folder
    // again. Capitals again sort ahead of the small letters.
    EXPECT_EQ(service.importedNames(), QStringList({QStringLiteral("DejaVuSans"), QStringLiteral("Eta"),
                                                    QStringLiteral("Omega"), QStringLiteral("eta"),
                                                    QStringLiteral("zeta")}));
}

TEST_F(GraphicFontServiceTest, FontNamesKeepFileOrderAndDuplicates)
{
    struct Case {
        QString path;
        QStringList names;
    };
    // Unlike the merged lists, this result is neither sorted nor rid of duplicates. A text file, a
    // folder and a missing path give an empty list and no error.
    const Case cases[] = {
        {dejaVuSans, {QStringLiteral("DejaVuSans")}},
        {folder.file(QStringLiteral("Fake.ttf"), "names:b,a,b"), {QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b")}},
        {folder.file(QStringLiteral("Notes.ttf"), "plain text"), {}},
        {folder.folder(QStringLiteral("Folder.ttf")), {}},
        {folder.path(QStringLiteral("Missing.ttf")), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(service.fontNames(url(c.path)), c.names) << c.path.toStdString();
    // An address that is not a local file gives an empty list as well.
    EXPECT_TRUE(service.fontNames(QUrl(QStringLiteral("https://example.com/Font.ttf"))).isEmpty());
}

TEST_F(GraphicFontServiceTest, RegisterBundledRegistersImportedFontsFirstAndThenTheResourcesOnce)
{
    // The library is read at its top level only. The hidden file counts, the one in Nested does
    // not, and the text file is left out for its extension.
    folder.file(QStringLiteral("Support/CreatorFonts/imported.otf"), "names:Imported");
    folder.file(QStringLiteral("Support/CreatorFonts/.hidden.ttf"), "names:Hidden");
    folder.file(QStringLiteral("Support/CreatorFonts/Nested/deeper.ttf"), "names:NotInTheLibrary");
    folder.file(QStringLiteral("Support/CreatorFonts/readme.txt"), "names:NotAFont");
    // The resources are searched in depth, hidden folders included, and the extension may be in
    // capitals. Collections and web fonts are passed over.
    folder.file(QStringLiteral("Resources/CreatorFonts/Top.TTF"), "names:Top");
    folder.file(QStringLiteral("Resources/CreatorFonts/Licences/Top-OFL.txt"), "licence");
    folder.file(QStringLiteral("Resources/CreatorFonts/.Family/Deep.otf"), "names:Deep");
    folder.file(QStringLiteral("Resources/CreatorFonts/Other/Collection.ttc"), "names:Collection");
    folder.file(QStringLiteral("Resources/CreatorFonts/Other/Web.woff"), "names:Web");
    // The folder and the pipe both have font extensions, so the name is not enough: only regular
    // files are registered.
    folder.folder(QStringLiteral("Resources/CreatorFonts/Folder.ttf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.path(QStringLiteral("Resources/CreatorFonts/Pipe.otf"))).constData(),
                       0600), 0);

    service.registerBundled();
    const QStringList registered = registry.registered();
    ASSERT_EQ(registered.size(), 4);
    // The order within a folder is not fixed, so each pair is compared as a set. What must hold is
    // that the library's two come before the two from the resources.
    EXPECT_EQ(QSet<QString>(registered.cbegin(), registered.cbegin() + 2),
              QSet<QString>({QStringLiteral("imported.otf"), QStringLiteral(".hidden.ttf")}));
    EXPECT_EQ(QSet<QString>(registered.cbegin() + 2, registered.cend()),
              QSet<QString>({QStringLiteral("Top.TTF"), QStringLiteral("Deep.otf")}));
    const QStringList names = service.names();
    for (const char* name : {"Imported", "Hidden", "Top", "Deep"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(name))) << name;
    for (const char* name : {"NotInTheLibrary", "NotAFont", "Collection", "Web"})
        EXPECT_FALSE(names.contains(QString::fromUtf8(name))) << name;

    // Later calls, and the same files by other spellings, do nothing.
    service.registerBundled();
    // The path is brought to one form before it is compared: Other/../Top.TTF is Top.TTF, which is
    // registered already.
    service.registerURL(url(folder.path(QStringLiteral("Resources/CreatorFonts/Other/../Top.TTF"))));
    service.registerURL(url(folder.path(QStringLiteral("Support/./CreatorFonts/imported.otf"))));
    EXPECT_EQ(registry.registered(), registered);
}

TEST_F(GraphicFontServiceTest, AnImportedFontDeletedOutsideIsForgottenWithItsNames)
{
    // Own is in this file alone, while Shared is also in the bundled font, so the two names must
    // fare differently after the deletion.
    const QString imported = folder.file(QStringLiteral("Support/CreatorFonts/imported.ttf"), "names:Shared,Own");
    folder.file(QStringLiteral("Support/CreatorFonts/kept.ttf"), "names:Kept");
    folder.file(QStringLiteral("Resources/CreatorFonts/Bundled.ttf"), "names:Shared");
    service.registerBundled();
    ASSERT_TRUE(service.names().contains(QStringLiteral("Own")));
    ASSERT_EQ(service.importedNames(), QStringList({QStringLiteral("Kept"), QStringLiteral("Own"), QStringLiteral("Shared")}));

    ASSERT_TRUE(QFile::remove(imported));
    // Nobody tells the service about the deletion. Asking for the names has to notice that the
    // file is gone, even though a list was cached just before.
    const QStringList names = service.names();
    EXPECT_FALSE(names.contains(QStringLiteral("Own")));
    // A name is dropped only when no registered file holds it any longer.
    EXPECT_TRUE(names.contains(QStringLiteral("Shared"))) << "the application's own file still holds it";
    EXPECT_TRUE(names.contains(QStringLiteral("Kept")));
    EXPECT_EQ(service.importedNames(), QStringList{QStringLiteral("Kept")});
    EXPECT_EQ(service.importedURLs(), QList<QUrl>{url(libraryPath() + QStringLiteral("/kept.ttf"))});

    // Back in the folder, the same path registers again.
    folder.file(QStringLiteral("Support/CreatorFonts/imported.ttf"), "names:Shared,Own");
    // This works only because the deleted path was forgotten; a path still known would be skipped.
    // The registry therefore records the file twice, once at the start and once here.
    service.registerURL(url(imported));
    EXPECT_EQ(registry.registered().count(QStringLiteral("imported.ttf")), 2);
    EXPECT_TRUE(service.names().contains(QStringLiteral("Own")));
}

TEST_F(GraphicFontServiceTest, WithoutALibraryFolderTheResourcesAreStillRegistered)
{
    folder.file(QStringLiteral("Resources/CreatorFonts/Top.ttf"), "names:Top");
    // Asked before any library folder exists: a missing folder reads as an empty library and not
    // as an error.
    EXPECT_TRUE(service.importedURLs().isEmpty());
    EXPECT_TRUE(service.importedNames().isEmpty());
    service.registerBundled();
    EXPECT_EQ(registry.registered(), QStringList{QStringLiteral("Top.ttf")});
    EXPECT_FALSE(QFileInfo::exists(libraryPath())) << "nothing creates the library folder";
}

TEST_F(GraphicFontServiceTest, ConcurrentCallersReturnAfterTheFirstRegistration)
{
    // The library comes first, so a.ttf is the registration that will be held, with the two
    // resources still to come.
    folder.file(QStringLiteral("Support/CreatorFonts/a.ttf"), "names:A");
    folder.file(QStringLiteral("Resources/CreatorFonts/b.ttf"), "names:B");
    folder.file(QStringLiteral("Resources/CreatorFonts/c.ttf"), "names:C");
    // Set before any thread starts, so the first registration cannot slip past.
    registry.holdFirstRegistration();

    // Each later thread writes a slot of its own, and the slots are read after the joins, so they
    // need no lock.
    QStringList seenByLater[2];
    std::thread first([&] { service.registerBundled(); });
    // Makes sure the first thread is inside its registration before the others start; otherwise
    // one of them could become the first.
    registry.waitUntilHeld();
    std::thread later[2];
    // The index is captured by value, because the loop moves on while the thread runs.
    for (int i = 0; i < 2; ++i)
        later[i] = std::thread([&, i] {
            service.registerBundled();
            seenByLater[i] = registry.registered();
        });
    // Give the later callers time to reach the lock; the checks below hold however long they take.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Read before the release. An entry here would mean that a later caller had registered fonts
    // by itself instead of waiting.
    const QStringList whileHeld = registry.registered();
    // Has to come before the joins, since the first thread cannot finish while it is held.
    registry.release();
    first.join();
    for (std::thread& thread : later)
        thread.join();

    EXPECT_TRUE(whileHeld.isEmpty());
    const QStringList all = registry.registered();
    // Three callers and three files give three entries and not nine, so the work was done once.
    EXPECT_EQ(all.size(), 3);
    // Reading by value(0) gives an empty string if the list is empty, where indexing would go out
    // of range. The order of b.ttf and c.ttf is left open.
    EXPECT_EQ(all.value(0), QStringLiteral("a.ttf"));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(seenByLater[i], all) << "a later caller returns after every font is registered";
}

} // namespace
