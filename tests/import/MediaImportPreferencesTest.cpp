/*
 * Checks the stored import settings: a mode and two optional folders, kept as one JSON value in
 * the user defaults. Loading gives back what was saved or, when a needed part cannot be decoded,
 * the default as a whole. The mode decides the summary, the destination path, which is only text,
 * and destination, which finds or makes a real folder and throws when it cannot. A folder carries
 * a path and bookmark bytes; resolving tries the bookmark first and the path second.
 */
#include "ImportTestSupport.h"

#include "import/MediaImportError.h"
#include "import/MediaImportPreferences.h"

#include "base/AppPaths.h"
#include "base/FileBookmark.h"
#include "base/UserDefaults.h"

#include "support/FailureMessage.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using ImportTest::Folder;
using ImportTest::TemporaryHome;

namespace {

const QString unavailable =
    QStringLiteral("The import folder is unavailable. Connect its drive or choose another folder in Import settings.");
const QString notAFolder = QStringLiteral("Choose an existing folder for imported media.");

// Puts raw bytes under the settings key, so that decoding can be tried on text that save would not
// write.
MediaImportPreferences loaded(const QByteArray& stored)
{
    MemoryUserDefaults defaults;
    defaults.setValue(MediaImportPreferences::defaultsKey, stored);
    return MediaImportPreferences::load(defaults);
}

} // namespace

TEST(MediaImportMode, RawValuesAndLabels)
{
    EXPECT_EQ(allCases<MediaImportMode>(), (QList<MediaImportMode>{MediaImportMode::leaveInPlace, MediaImportMode::copyToMac,
                                                                  MediaImportMode::copyToExternal}));
    EXPECT_EQ(rawValue(MediaImportMode::copyToExternal), QStringLiteral("copyToExternal"));
    EXPECT_EQ(label(MediaImportMode::leaveInPlace), QStringLiteral("Leave files in place"));
    EXPECT_EQ(label(MediaImportMode::copyToMac), QStringLiteral("Copy to a folder on this computer"));
    EXPECT_EQ(label(MediaImportMode::copyToExternal), QStringLiteral("Copy to an external drive"));
    // Raw values match by exact case, so CopyToMac is not copyToMac.
    EXPECT_EQ(fromRaw<MediaImportMode>(QStringLiteral("CopyToMac")), std::nullopt);
}

TEST(MediaImportPreferences, SavedValuesLoadUnchangedAsCompactJson)
{
    // All 256 byte values, repeated nine times below to 2304 bytes, show that a bookmark is kept
    // as opaque bytes: zeros, quotes and bytes that are not valid UTF-8 must survive. The length
    // also gives line breaks in the encoded text a chance to show up in the newline check.
    QByteArray everyByte;
    for (int i = 0; i < 256; ++i)
        everyByte.append(char(i));
    const MediaImportPreferences value{MediaImportMode::copyToExternal,
                                       MediaImportFolder(QStringLiteral("/Volumes/Mac Projects"), QByteArray("b")),
                                       MediaImportFolder(QStringLiteral("/media/drive/Clips ✨"), everyByte.repeated(9))};
    MemoryUserDefaults defaults;
    value.save(defaults);
    EXPECT_EQ(MediaImportPreferences::load(defaults), value);

    const QByteArray stored = defaults.data(MediaImportPreferences::defaultsKey);
    EXPECT_FALSE(stored.contains('\n'));
    // Absent folders are not written; empty bookmark bytes still are.
    const MediaImportPreferences mac{MediaImportMode::copyToMac, MediaImportFolder(QStringLiteral("/a"), {}), std::nullopt};
    // Saving again replaces the earlier value whole, so the external folder stored before is gone
    // from the text.
    mac.save(defaults);
    EXPECT_EQ(defaults.data(MediaImportPreferences::defaultsKey),
              QByteArray(R"({"macFolder":{"bookmark":"","path":"/a"},"mode":"copyToMac"})"));
    EXPECT_EQ(MediaImportPreferences::load(defaults), mac);
}

TEST(MediaImportPreferences, UndecodableValuesLoadTheDefault)
{
    const MediaImportPreferences defaults;
    // The first four entries are not a JSON object or lack a mode, two name a mode that does not
    // exist, and the rest hold a folder with a part missing, of the wrong type or not base64. One
    // bad part spoils the whole value: a valid copyToMac is dropped along with its broken folder.
    const QList<QByteArray> stored = {
        "",
        "not json",
        "[]",
        R"({})",
        R"({"mode":"copyToUSB","macFolder":{"path":"/a","bookmark":""}})", // the folders go with the mode
        R"({"mode":"CopyToMac"})",
        R"({"mode":"copyToMac","macFolder":{"path":"/a"}})",
        R"({"mode":"copyToMac","macFolder":{"bookmark":""}})",
        R"({"mode":"copyToMac","macFolder":{"path":"/a","bookmark":"not base64!"}})",
        R"({"mode":"copyToMac","macFolder":{"path":7,"bookmark":""}})",
    };
    for (const QByteArray& text : stored)
        EXPECT_EQ(loaded(text), defaults) << text.toStdString();
    EXPECT_EQ(MediaImportPreferences::load(MemoryUserDefaults()), defaults);

    // Unknown keys and null folders are fine.
    EXPECT_EQ(loaded(R"({"mode":"copyToMac","macFolder":null,"extra":1})"),
              (MediaImportPreferences{MediaImportMode::copyToMac, std::nullopt, std::nullopt}));
}

TEST(MediaImportPreferences, SummaryAndDestinationPathFollowTheMode)
{
    const MediaImportFolder mac(QStringLiteral("/data/Mac"), QByteArray("x"));
    const MediaImportFolder external(QStringLiteral("/media/Drive/Clips"), QByteArray("y"));
    const QString defaultPath = QDir(AppPaths::movies()).filePath(QStringLiteral("Vellumtide Projects"));
    EXPECT_EQ(MediaImportPreferences::defaultMacFolder().toLocalFile(), defaultPath);

    struct Case {
        MediaImportPreferences preferences;
        QString summary;
        std::optional<QString> path;
    };
    // A missing folder is treated differently by the two copy modes: copyToMac uses the default
    // folder, while copyToExternal has no path and its summary asks for a choice. A folder that
    // belongs to another mode is ignored, as in the second case.
    const Case cases[] = {
        {{}, QStringLiteral("Leave files in place · originals stay where they are"), std::nullopt},
        {{MediaImportMode::leaveInPlace, mac, external}, QStringLiteral("Leave files in place · originals stay where they are"),
         std::nullopt},
        {{MediaImportMode::copyToMac, std::nullopt, external}, QStringLiteral("Copy to ") + defaultPath, defaultPath},
        {{MediaImportMode::copyToMac, mac, std::nullopt}, QStringLiteral("Copy to /data/Mac"), QStringLiteral("/data/Mac")},
        {{MediaImportMode::copyToExternal, mac, external}, QStringLiteral("Copy to /media/Drive/Clips"),
         QStringLiteral("/media/Drive/Clips")},
        {{MediaImportMode::copyToExternal, mac, std::nullopt}, QStringLiteral("Choose an external media folder in Import settings"),
         std::nullopt},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.summary.toStdString());
        EXPECT_EQ(item.preferences.summary(), item.summary);
        EXPECT_EQ(item.preferences.destinationPath(), item.path);
    }
}

TEST(MediaImportPreferences, DestinationPerMode)
{
    Folder root;
    // The folder has to exist first, because building a MediaImportFolder from the URL of a
    // missing one throws.
    QDir().mkpath(root.filePath("Mac"));
    const MediaImportFolder mac(QUrl::fromLocalFile(root.filePath("Mac")));

    EXPECT_EQ(MediaImportPreferences().destination(), std::nullopt);
    EXPECT_EQ((MediaImportPreferences{MediaImportMode::copyToMac, mac, std::nullopt}.destination()),
              QUrl::fromLocalFile(root.filePath("Mac")));
    // With no external folder chosen, the Mac folder is not used in its place.
    EXPECT_EQ(failureMessage<MediaImportError>([&] {
                  MediaImportPreferences{MediaImportMode::copyToExternal, mac, std::nullopt}.destination();
              }),
              QStringLiteral("Choose an external media folder in Import settings before importing."));
}

TEST(MediaImportPreferences, TheDefaultMacFolderIsMadeWhenNeeded)
{
    // Has to come before the default folder is read, since that path is looked up under HOME.
    const TemporaryHome home;
    const QString folder = MediaImportPreferences::defaultMacFolder().toLocalFile();
    ASSERT_TRUE(folder.startsWith(home.path())) << folder.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder)); // reading it creates nothing
    const MediaImportPreferences preferences{MediaImportMode::copyToMac, std::nullopt, std::nullopt};
    EXPECT_EQ(preferences.destination(), QUrl::fromLocalFile(folder));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(preferences.destination(), QUrl::fromLocalFile(folder)); // and found again

    // A file in the way is the file system's failure, passed on.
    QDir(folder).removeRecursively();
    // The folder made above is removed first to free its path; the file then blocks making it
    // again.
    ImportTest::writeFile(folder, "in the way");
    const QString failure = failureMessage([&] { preferences.destination(); });
    EXPECT_TRUE(failure.startsWith(QStringLiteral("“Vellumtide Projects” could not be created."))) << failure.toStdString();
}

TEST(MediaImportFolder, MadeOnlyFromExistingFolders)
{
    Folder root;
    ImportTest::writeFile(root.filePath("clip.mov"), "x");
    QDir().mkpath(root.filePath("Media"));

    // The URL ends in a slash, and the stored path is expected without it.
    const MediaImportFolder folder(QUrl::fromLocalFile(root.filePath("Media") + "/"));
    EXPECT_EQ(folder.path, root.filePath("Media"));
    EXPECT_EQ(FileBookmark::resolveData(folder.bookmark), root.filePath("Media"));

    EXPECT_EQ(failureMessage<MediaImportError>([&] { MediaImportFolder(QUrl::fromLocalFile(root.filePath("clip.mov"))); }),
              notAFolder);
    // A web address is refused with the same sentence as a file.
    EXPECT_EQ(failureMessage<MediaImportError>([] { MediaImportFolder(QUrl(QStringLiteral("https://example.com/Media"))); }),
              notAFolder);
    // A missing folder is the file system's failure, not ours.
    EXPECT_EQ(failureMessage([&] { MediaImportFolder(QUrl::fromLocalFile(root.filePath("Gone"))); }),
              QStringLiteral("“Gone” could not be read. No such file or directory."));
    // Tells the two error types apart, which the sentence alone does not. MediaImportError has its
    // own handler first, so that the second one cannot take it and hide the mistake.
    try {
        MediaImportFolder(QUrl::fromLocalFile(root.filePath("Gone")));
    } catch (const MediaImportError&) {
        ADD_FAILURE() << "reported as an import failure";
    } catch (const UserFacingError&) {
    }
}

TEST(MediaImportFolder, ResolvesThroughTheBookmarkThenTheStoredPath)
{
    Folder root;
    QDir().mkpath(root.filePath("Chosen"));
    // The bookmark is taken here, while the folder still has its first name.
    const MediaImportFolder chosen(QUrl::fromLocalFile(root.filePath("Chosen")));

    // Renamed in place: the bookmark finds it; the stored path still shows in the summary.
    ASSERT_TRUE(QDir(root.path()).rename("Chosen", "Renamed"));
    EXPECT_EQ(chosen.resolve(), QUrl::fromLocalFile(root.filePath("Renamed")));
    EXPECT_EQ((MediaImportPreferences{MediaImportMode::copyToExternal, std::nullopt, chosen}.summary()),
              QStringLiteral("Copy to ") + root.filePath("Chosen"));

    // A bookmark that no longer resolves falls back to the stored path while it is a folder.
    QDir().mkpath(root.filePath("Plain"));
    // The bytes "stale" are no usable bookmark, so only the stored path can lead to the folder.
    EXPECT_EQ(MediaImportFolder(root.filePath("Plain"), QByteArray("stale")).resolve(), QUrl::fromLocalFile(root.filePath("Plain")));

    // Neither leads anywhere (a drive that is not connected), or the path is a file.
    ImportTest::writeFile(root.filePath("file"), "x");
    // An empty path counts as leading nowhere too, rather than resolving to the current folder.
    for (const QString& path : {root.filePath("Disconnected"), root.filePath("file"), QString()}) {
        EXPECT_EQ(failureMessage<MediaImportError>([&] { MediaImportFolder(path, QByteArray("stale")).resolve(); }), unavailable)
            << path.toStdString();
    }
    // destination passes on the failure of the chosen folder. It does not fall back to the default
    // Mac folder, which is used when none was chosen.
    EXPECT_EQ(failureMessage<MediaImportError>([&] {
                  MediaImportPreferences{MediaImportMode::copyToMac, MediaImportFolder(root.filePath("Disconnected"), {}),
                                         std::nullopt}
                      .destination();
              }),
              unavailable);
}
