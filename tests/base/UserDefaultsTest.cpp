/*
 * Runs the same checks against two settings stores, one in memory and one backed by an ini file,
 * through their shared base type. They cover typed reads with defaults, the change signal, and
 * reading on several threads during writes. Three short checks of hashing, id sources and atomic
 * file writing follow. Files are written inside temporary folders, so each run starts with no
 * stored values.
 */
#include "base/AtomicFile.h"
#include "base/Hashing.h"
#include "base/UserDefaults.h"
#include "base/UserDefaultsNotifier.h"
#include "base/UserFacingError.h"
#include "base/UuidSource.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST(UserDefaults, TypedReadsGiveDefaultsForMissingOrUnreadableValues)
{
    QTemporaryDir dir;
    MemoryUserDefaults memory;
    SettingsUserDefaults settings(dir.filePath(QStringLiteral("defaults.ini")));
    for (UserDefaults* defaults : std::initializer_list<UserDefaults*>{&memory, &settings}) {
        EXPECT_EQ(defaults->integer(QStringLiteral("creator.timelineFPS")), 0);
        // The second argument is what an absent key gives; integer gives 0.
        EXPECT_TRUE(defaults->boolValue(QStringLiteral("creator.fonts.starter"), true));
        defaults->setValue(QStringLiteral("creator.timelineFPS"), 60);
        defaults->setValue(QStringLiteral("creator.safeAreas"), true);
        defaults->setValue(QStringLiteral("creator.trackHeight"), 80.5);
        defaults->setValue(QStringLiteral("word"), QStringLiteral("hello"));
        EXPECT_EQ(defaults->integer(QStringLiteral("creator.timelineFPS")), 60);
        EXPECT_TRUE(defaults->boolValue(QStringLiteral("creator.safeAreas")));
        EXPECT_DOUBLE_EQ(defaults->doubleValue(QStringLiteral("creator.trackHeight")), 80.5);
        // The key exists, but "hello" is neither a number nor a truth value, so the reads fall
        // back as if it were missing.
        EXPECT_EQ(defaults->integer(QStringLiteral("word")), 0);
        EXPECT_TRUE(defaults->boolValue(QStringLiteral("word"), true));
        defaults->remove(QStringLiteral("creator.timelineFPS"));
        EXPECT_FALSE(defaults->contains(QStringLiteral("creator.timelineFPS")));
    }
}

TEST(UserDefaults, EveryStoreAnnouncesTheKeysItWritesAndRemoves)
{
    QTemporaryDir dir;
    MemoryUserDefaults memory;
    SettingsUserDefaults settings(dir.filePath(QStringLiteral("defaults.ini")));
    for (UserDefaults* defaults : std::initializer_list<UserDefaults*>{&memory, &settings}) {
        QStringList announced;
        // The connection has no receiver object to end it, and its function refers to the local
        // list, so it has to be disconnected before the list goes out of scope.
        const QMetaObject::Connection listening = QObject::connect(
            &UserDefaultsNotifier::shared(), &UserDefaultsNotifier::changed,
            [&announced](const QString& key) { announced.append(key); });
        defaults->setValue(QStringLiteral("creator.sectionHelp"), true);
        // This key was not set before, and its removal is announced all the same.
        defaults->remove(QStringLiteral("creator.safeAreas"));
        QObject::disconnect(listening);
        EXPECT_EQ(announced, QStringList({"creator.sectionHelp", "creator.safeAreas"}));
    }
}

TEST(UserDefaults, EveryStoreIsReadOnOtherThreadsWhileItIsWritten)
{
    QTemporaryDir dir;
    MemoryUserDefaults memory;
    SettingsUserDefaults settings(dir.filePath(QStringLiteral("defaults.ini")));
    const QString key = QStringLiteral("creator.timelineShortEdge");
    for (UserDefaults* defaults : std::initializer_list<UserDefaults*>{&memory, &settings}) {
        // Set before the readers start, because a missing key would read as 0 and count as
        // unexpected.
        defaults->setValue(key, 1080);
        std::atomic<bool> writing = true;
        std::atomic<int> unexpected = 0;
        std::vector<std::thread> readers;
        for (int i = 0; i < 4; ++i) {
            readers.emplace_back([&] {
                while (writing) {
                    const qint64 edge = defaults->integer(key);
                    // The writer alternates between these two values; anything else would be a
                    // torn or missing read.
                    if (edge != 1080 && edge != 2160)
                        ++unexpected;
                    defaults->boolValue(QStringLiteral("creator.safeAreas"));
                }
            });
        }
        for (int i = 0; i < 2000; ++i) {
            defaults->setValue(key, i % 2 ? 2160 : 1080);
            // Keys word0 to word49 come and go during the reads, so the store's contents change in
            // size as well as in value.
            defaults->setValue(QStringLiteral("word") + QString::number(i % 50), i);
            if (i % 3 == 0)
                defaults->remove(QStringLiteral("word") + QString::number(i % 50));
        }
        // Must come before the joins, since the readers loop until it is false.
        writing = false;
        for (std::thread& reader : readers)
            reader.join();
        EXPECT_EQ(unexpected, 0);
    }
}

TEST(Hashing, Sha256IsLowercaseHex)
{
    // The known SHA-256 digest of "abc".
    EXPECT_EQ(Hashing::sha256Hex(QByteArray("abc")),
              QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
}

TEST(UuidSource, SequentialSourceCountsUp)
{
    SequentialUuidSource source;
    // The first id is 1, not the null UUID.
    EXPECT_EQ(source.make(), QUuid::fromString(QStringLiteral("00000000-0000-0000-0000-000000000001")));
    EXPECT_EQ(source.make(), QUuid::fromString(QStringLiteral("00000000-0000-0000-0000-000000000002")));
    EXPECT_NE(UuidSource::system().make(), UuidSource::system().make());
}

TEST(AtomicFile, FailsWithASentenceWhenTheFolderCannotBeMade)
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("file"));
    // An ordinary file now stands where the next write needs a folder, so that folder cannot be
    // made.
    AtomicFile::write(blocker, "x");
    try {
        AtomicFile::write(blocker + QStringLiteral("/inside/data.json"), "y");
        FAIL() << "write into a file succeeded";
    } catch (const UserFacingError& error) {
        // The message names the file alone, without its path.
        EXPECT_EQ(error.message(), QStringLiteral("“data.json” could not be saved. Check that the disk has space and the folder can be written to."));
    }
}
