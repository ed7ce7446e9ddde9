/*
 * Checks when a folder counts as an intact managed copy: its marker must list, by name and size,
 * exactly the regular files beside it. The fixture writes files and marker by hand instead of
 * running an import, so a test can break one rule at a time and ask again. Within a test the same
 * folder is used throughout, and changes stay until they are overwritten or the folder is cleared.
 */
#include "import/MediaImportStorage.h"

#include "base/StoredJson.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace {

class ManagedCopy : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so no test works on a folder that was
    // never made.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(folder));
    }

    QString path(const QString& name) const { return QDir(folder).filePath(name); }

    // Truncating lets a test replace a file with a shorter one and leave no old bytes behind.
    // ASSERT_TRUE needs a void function, and its failure ends this helper, not the calling test.
    void writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    void writeMarker(const QByteArray& text) const { writeFile(MediaImportStorage::markerFileName, text); }

    // A complete copy: the files and a marker listing each with its size.
    void makeCopy(const QMap<QString, QByteArray>& files) const
    {
        MediaImportStorage::CopyMarker marker;
        for (auto file = files.cbegin(); file != files.cend(); ++file) {
            writeFile(file.key(), file.value());
            // The size is taken from the given bytes and not read back from disk, so the marker
            // states what the file ought to hold.
            marker.insert(file.key(), file.value().size());
        }
        writeMarker(StoredJson::encode(marker, -1));
    }

    bool isManagedCopy() const { return MediaImportStorage::isManagedCopy(QUrl::fromLocalFile(folder)); }

    // Must be declared before folder, whose initializer uses it.
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("Clip-6B0E7C52-5E0B-4C52-9A8E-1F4E9B1D2C3A"));
};

} // namespace

TEST_F(ManagedCopy, IntactCopiesAreAccepted)
{
    // Hidden files count as contents like the others. This one is accepted because the marker
    // lists it; an unlisted one is refused further down.
    makeCopy({{QStringLiteral("A001_C002.R3D"), QByteArray(3000, 'r')},
              {QStringLiteral("A001_C002.RMD"), QByteArray("sidecar")},
              {QStringLiteral(".hidden sidecar"), QByteArray("x")}});
    EXPECT_TRUE(isManagedCopy());
    // A trailing slash names the same folder.
    EXPECT_TRUE(MediaImportStorage::isManagedCopy(QUrl::fromLocalFile(folder + QLatin1Char('/'))));
}

TEST_F(ManagedCopy, AnEmptyCopiedFileOfRecordedSizeZeroCounts)
{
    // An import refuses empty sources, but this check merely compares sizes, and 0 matches 0.
    makeCopy({{QStringLiteral("empty.wav"), QByteArray()}});
    EXPECT_TRUE(isManagedCopy());
}

TEST_F(ManagedCopy, MarkersThatDoNotDecodeAsNamesToSizesAreRefused)
{
    const QList<QByteArray> markers = {
        "",                             // empty file
        "{}",                           // no entry
        "not json",                     //
        "[\"clip.mov\"]",               // not an object
        "{\"clip.mov\": \"11\"}",       // size as text
        "{\"clip.mov\": 11.5}",         // not a whole number
        "{\"clip.mov\": null}",         //
        "{\"clip.mov\": 11, \"x\": {}}" // one bad value spoils the marker
    };
    for (const QByteArray& marker : markers) {
        // These contents are 11 bytes long, the size given in the markers. In the last marker the
        // entry for clip.mov is right, so the refusal comes from the other entry alone.
        writeFile(QStringLiteral("clip.mov"), "media bytes");
        writeMarker(marker);
        EXPECT_FALSE(isManagedCopy()) << marker.toStdString();
    }
    // The same folder with a sound marker passes, so the marker alone made the difference.
    writeMarker("{\"clip.mov\": 11}");
    EXPECT_TRUE(isManagedCopy());
}

TEST_F(ManagedCopy, ChangedContentsAreRefused)
{
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const QString clip = QStringLiteral("clip.mov");
    const QList<Case> cases = {
        {"another file dropped in", [&] { writeFile(QStringLiteral("notes.txt"), "hello"); }},
        {"a hidden file dropped in", [&] { writeFile(QStringLiteral(".DS_Store"), "x"); }},
        {"a folder made inside", [&] { QDir().mkpath(path(QStringLiteral("Sub"))); }},
        {"a file removed", [&] { QFile::remove(path(QStringLiteral("clip.wav"))); }},
        {"a file truncated", [&] { writeFile(clip, "media"); }},
        {"a file grown", [&] { writeFile(clip, "media bytes and more"); }},
        {"a file replaced by a link of the same size",
         [&] {
             // The target keeps the same 11 bytes, so a check that followed the link would find
             // the right size. The entry itself has to be a regular file.
             const QString target = dir.filePath(QStringLiteral("elsewhere.mov"));
             QFile::rename(path(clip), target);
             QFile::link(target, path(clip));
         }},
        {"a file replaced by a folder",
         [&] {
             QFile::remove(path(clip));
             QDir().mkpath(path(clip));
         }},
        {"the marker removed", [&] { QFile::remove(path(MediaImportStorage::markerFileName)); }},
        {"the marker replaced by a link",
         [&] {
             // Read through the link the marker would still be complete and correct, so this too
             // is refused for being a link.
             const QString target = dir.filePath(QStringLiteral("marker.json"));
             QFile::rename(path(MediaImportStorage::markerFileName), target);
             QFile::link(target, path(MediaImportStorage::markerFileName));
         }},
    };
    for (const Case& item : cases) {
        // Each case starts from a new folder. The two link targets lie outside it and are removed
        // by name, because QFile::rename does not overwrite an existing file and a leftover would
        // make the change fail.
        QDir(folder).removeRecursively();
        QFile::remove(dir.filePath(QStringLiteral("elsewhere.mov")));
        QFile::remove(dir.filePath(QStringLiteral("marker.json")));
        QDir().mkpath(folder);
        makeCopy({{clip, QByteArray("media bytes")}, {QStringLiteral("clip.wav"), QByteArray("sound")}});
        // The copy must pass before the change, or the refusal after it would prove nothing.
        ASSERT_TRUE(isManagedCopy()) << item.what;
        item.change();
        EXPECT_FALSE(isManagedCopy()) << item.what;
    }
}

TEST_F(ManagedCopy, AMarkerThatListsItselfOrNamesOutsideTheFolderIsRefused)
{
    writeFile(QStringLiteral("clip.mov"), "media bytes");
    // The entry for clip.mov is correct in both markers, so the second entry decides: first the
    // marker's own name, then a path that leaves the folder.
    writeMarker("{\"clip.mov\": 11, \".vellumtide-managed-copy.json\": 0}");
    EXPECT_FALSE(isManagedCopy());
    writeMarker("{\"clip.mov\": 11, \"../clip.mov\": 11}");
    EXPECT_FALSE(isManagedCopy());
}

TEST_F(ManagedCopy, SpecialFilesAreNotRegularFiles)
{
    writeMarker("{\"pipe\": 0}");
    // A pipe has size 0, just as the marker says, so it can be told apart only by its file type.
    // Opening it to find out could block, as nothing writes to it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe"))).constData(), 0600), 0);
    EXPECT_FALSE(isManagedCopy());
}

TEST_F(ManagedCopy, FoldersThatCannotBeReadAreRefused)
{
    // A missing folder, an empty URL and a web address all have to give false rather than an
    // error.
    EXPECT_FALSE(MediaImportStorage::isManagedCopy(QUrl::fromLocalFile(dir.filePath(QStringLiteral("Missing")))));
    EXPECT_FALSE(MediaImportStorage::isManagedCopy(QUrl()));
    EXPECT_FALSE(MediaImportStorage::isManagedCopy(QUrl(QStringLiteral("https://example.com/Clip"))));
    // A folder holding only its marker lists nothing it could hold.
    writeMarker("{}");
    EXPECT_FALSE(isManagedCopy());
    // A file is no folder, even one that looks like a marker.
    makeCopy({{QStringLiteral("clip.mov"), QByteArray("media bytes")}});
    // The folder around it is now an intact copy, so the refusal comes from passing the path of
    // the marker instead of the folder's.
    EXPECT_FALSE(MediaImportStorage::isManagedCopy(QUrl::fromLocalFile(path(MediaImportStorage::markerFileName))));
}
