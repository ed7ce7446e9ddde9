/*
 * Exercises the font registry against real font files: faces installed on the system, fonts copied
 * beside the build and temporary copies made by the tests. Lookups go from a PostScript name to a
 * face, a file or a font, and the names may also be aliases of other names. The later tests
 * register files and then delete, damage or lock them, to pin down which file answers for a name
 * at each stage. They depend on the DejaVu and Liberation fonts being at the fixed system paths.
 */
#include "platform/text/FontRegistry.h"
#include "support/WithoutRoot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRawFont>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const QString dejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu");
const QString liberationBold = QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf");

// The path is relative to the test executable, not the working directory, so the tests can be
// started from anywhere.
QString bundled(const QString& name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/vellumtide/CreatorFonts/") + name);
}

// The family and style a font really draws in.
std::pair<QString, QString> drawnFace(const std::optional<QFont>& font)
{
    // A missing font becomes a pair of empty strings, so a failed lookup shows up as a mismatch in
    // the comparison.
    if (!font)
        return {};
    // QFont keeps the family that was asked for even when another is substituted. QRawFont reports
    // the physical font, so a silent fallback is caught.
    const QRawFont raw = QRawFont::fromFont(*font);
    return {raw.familyName(), raw.styleName()};
}

TEST(FontRegistryTest, PostScriptNamesComeFromRegularFontFilesOnly)
{
    QTemporaryDir folder;
    // The file is closed when the lambda returns, so its bytes are written out before the registry
    // reads the path.
    const auto file = [&](const QString& name, const QByteArray& bytes) {
        QFile out(folder.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return out.fileName();
    };
    const QString pipe = folder.filePath(QStringLiteral("Pipe.ttf"));
    // Opening a pipe for reading waits for a writer, and none exists here, so a registry that
    // opened it would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QDir(folder.path()).mkdir(QStringLiteral("Folder.ttf"));

    struct Case {
        QString path;
        QStringList names;
    };
    const Case cases[] = {
        {dejaVu + QStringLiteral("/DejaVuSans.ttf"), {QStringLiteral("DejaVuSans")}},
        {liberationBold, {QStringLiteral("LiberationSans-Bold")}},
        {file(QStringLiteral("Notes.ttf"), "Plain text, not a font."), {}},
        {file(QStringLiteral("Empty.otf"), {}), {}},
        {folder.filePath(QStringLiteral("Folder.ttf")), {}},
        {pipe, {}}, // never opened, so nothing blocks
        {folder.filePath(QStringLiteral("Missing.ttf")), {}},
    };
    const FontRegistry registry;
    for (const Case& c : cases)
        EXPECT_EQ(registry.postScriptNames(c.path), c.names) << c.path.toStdString();
}

TEST(FontRegistryTest, InstalledFacesAnswerToTheirExactPostScriptName)
{
    const FontRegistry registry;
    const FontRegistry::Face bold{QStringLiteral("DejaVu Sans"), QStringLiteral("Bold"),
                                  dejaVu + QStringLiteral("/DejaVuSans-Bold.ttf")};
    EXPECT_EQ(registry.face(QStringLiteral("DejaVuSans-Bold")), bold);
    EXPECT_EQ(registry.file(QStringLiteral("DejaVuSans-Bold")), bold.file);
    EXPECT_EQ(drawnFace(registry.font(QStringLiteral("DejaVuSans-Bold"))),
              std::make_pair(QStringLiteral("DejaVu Sans"), QStringLiteral("Bold")));
    // The regular face of this family calls its style Book, not Regular.
    EXPECT_EQ(drawnFace(registry.font(QStringLiteral("DejaVuSans"))),
              std::make_pair(QStringLiteral("DejaVu Sans"), QStringLiteral("Book")));

    // These stand for wrong case, a family name in place of a PostScript name, an empty name and
    // an unknown one. None may fall back to a similar face.
    for (const char* unknown : {"dejavusans-bold", "DejaVu Sans", "", "Nobody-Knows-This"}) {
        EXPECT_EQ(registry.face(QString::fromUtf8(unknown)), std::nullopt) << unknown;
        EXPECT_EQ(registry.font(QString::fromUtf8(unknown)), std::nullopt) << unknown;
        EXPECT_EQ(registry.file(QString::fromUtf8(unknown)), std::nullopt) << unknown;
    }
    const QStringList names = registry.availableNames();
    EXPECT_TRUE(names.contains(QStringLiteral("DejaVuSans-Bold")));
    EXPECT_EQ(names.count(QStringLiteral("DejaVuSans-Bold")), 1);
}

TEST(FontRegistryTest, AnAliasDrawsItsTargetAndIsListedWithIt)
{
    const FontRegistry registry;
    EXPECT_EQ(registry.file(QStringLiteral("HelveticaNeue-Bold")), liberationBold);
    EXPECT_EQ(drawnFace(registry.font(QStringLiteral("HelveticaNeue-Bold"))),
              std::make_pair(QStringLiteral("Liberation Sans"), QStringLiteral("Bold")));
    const QStringList names = registry.availableNames();
    EXPECT_TRUE(names.contains(QStringLiteral("HelveticaNeue-Bold")));
    // An alias must be listed exactly when its target is. If neither is available the check passes
    // too, so it does not depend on which fonts the system has.
    for (const auto& [alias, target] : FontRegistry::aliases())
        EXPECT_EQ(names.contains(alias), names.contains(target)) << alias.toStdString();
}

TEST(FontRegistryTest, ARegisteredFileIsDrawnListedAndNamedAsItsFile)
{
    FontRegistry registry;
    const QString gelasio = bundled(QStringLiteral("Gelasio_700Bold.ttf"));
    ASSERT_TRUE(QFileInfo(gelasio).isFile()) << "the build copies the application's fonts";
    registry.registerFile(gelasio);
    EXPECT_TRUE(registry.availableNames().contains(QStringLiteral("Gelasio-Bold")));
    EXPECT_TRUE(registry.availableNames().contains(QStringLiteral("Georgia-Bold")));
    // The alias leads to the registered file, just as it leads to an installed one in the test
    // above.
    EXPECT_EQ(registry.file(QStringLiteral("Georgia-Bold")), gelasio);
    EXPECT_EQ(drawnFace(registry.font(QStringLiteral("Georgia-Bold"))),
              std::make_pair(QStringLiteral("Gelasio"), QStringLiteral("Bold")));

    // A registered copy of an installed face answers with its own file.
    QTemporaryDir folder;
    // The copy has the same PostScript name as the installed face, so only the path can show which
    // of the two answers.
    const QString copy = folder.filePath(QStringLiteral("Copy.ttf"));
    ASSERT_TRUE(QFile::copy(dejaVu + QStringLiteral("/DejaVuSansMono.ttf"), copy));
    registry.registerFile(copy);
    EXPECT_EQ(registry.file(QStringLiteral("DejaVuSansMono")), copy);

    // Files without a face change nothing.
    registry.registerFile(folder.filePath(QStringLiteral("Missing.ttf")));
    // A file that could not be read must not leave its base name behind as a font name.
    EXPECT_EQ(registry.file(QStringLiteral("Missing")), std::nullopt);
}

TEST(FontRegistryTest, ARegisteredFileThatIsGoneIsForgottenAndItsNamesResolveAgain)
{
    FontRegistry registry;
    QTemporaryDir folder;
    const auto copy = [&](const QString& source, const QString& name) {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(QFile::copy(source, path)) << name.toStdString();
        return path;
    };
    const QString gelasio = bundled(QStringLiteral("Gelasio_700Bold.ttf"));
    const QString anton = bundled(QStringLiteral("Anton_400Regular.ttf"));
    ASSERT_TRUE(QFileInfo(gelasio).isFile() && QFileInfo(anton).isFile()) << "the build copies the application's fonts";

    // Imported copies registered before the application's own file and over an installed face
    // answer for their names and for the aliases of them.
    const QString shadowsBundled = copy(gelasio, QStringLiteral("one.ttf"));
    const QString shadowsInstalled = copy(liberationBold, QStringLiteral("two.ttf"));
    const QString only = copy(anton, QStringLiteral("three.ttf"));
    // The order matters: the copy is registered before the bundled file with the same names, and
    // the assertions below expect the earlier registration to answer.
    for (const QString& path : {shadowsBundled, gelasio, shadowsInstalled, only})
        registry.registerFile(path);
    ASSERT_EQ(registry.file(QStringLiteral("Georgia-Bold")), shadowsBundled);
    ASSERT_EQ(registry.file(QStringLiteral("HelveticaNeue-Bold")), shadowsInstalled);
    ASSERT_EQ(registry.file(QStringLiteral("Anton-Regular")), only);
    ASSERT_TRUE(registry.availableNames().contains(QStringLiteral("Anton-Regular")));

    // The files are deleted without telling the registry, so the lookups below have to notice by
    // themselves.
    for (const QString& path : {shadowsBundled, shadowsInstalled, only})
        ASSERT_TRUE(QFile::remove(path));
    struct Case {
        const char* name;
        std::optional<QString> file;
    };
    // Each name moves to the next source that has it: Georgia-Bold from the deleted copy to the
    // bundled file, HelveticaNeue-Bold from its copy to the installed face. Anton-Regular had a
    // single registered source and ends with none.
    const Case cases[] = {
        {"Georgia-Bold", gelasio},
        {"Gelasio-Bold", gelasio},
        {"HelveticaNeue-Bold", liberationBold},
        {"LiberationSans-Bold", liberationBold},
        {"Anton-Regular", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(registry.file(QString::fromUtf8(c.name)), c.file) << c.name;
    // Drawing is checked as well as the path, since the font must still resolve to the right face
    // once one of two files with the same family is gone.
    EXPECT_EQ(drawnFace(registry.font(QStringLiteral("Georgia-Bold"))),
              std::make_pair(QStringLiteral("Gelasio"), QStringLiteral("Bold")));
    EXPECT_EQ(drawnFace(registry.font(QStringLiteral("HelveticaNeue-Bold"))),
              std::make_pair(QStringLiteral("Liberation Sans"), QStringLiteral("Bold")));
    EXPECT_FALSE(registry.availableNames().contains(QStringLiteral("Anton-Regular")));

    // Put back and registered again, a file answers again.
    copy(anton, QStringLiteral("three.ttf"));
    // The path is the same one that was forgotten, so having dropped it once must not keep it from
    // being registered again.
    registry.registerFile(only);
    EXPECT_EQ(registry.file(QStringLiteral("Anton-Regular")), only);
    EXPECT_EQ(drawnFace(registry.font(QStringLiteral("Anton-Regular"))),
              std::make_pair(QStringLiteral("Anton"), QStringLiteral("Regular")));
}

TEST(FontRegistryTest, ARegisteredFileThatIsThereButUnreadableStaysRegistered)
{
    // Root bypasses permission bits and could still search the locked folder, which would leave
    // that half of the test without effect.
    RUN_WITHOUT_ROOT();
    FontRegistry registry;
    QTemporaryDir folder;
    QDir(folder.path()).mkdir(QStringLiteral("Locked"));
    const QString damaged = folder.filePath(QStringLiteral("damaged.ttf"));
    const QString locked = folder.filePath(QStringLiteral("Locked/locked.ttf"));
    ASSERT_TRUE(QFile::copy(dejaVu + QStringLiteral("/DejaVuSansMono.ttf"), damaged));
    ASSERT_TRUE(QFile::copy(dejaVu + QStringLiteral("/DejaVuSansMono-Bold.ttf"), locked));
    registry.registerFile(damaged);
    registry.registerFile(locked);
    // Asserted before the folder is locked, so the same answer afterwards shows that the
    // registration was kept.
    ASSERT_EQ(registry.file(QStringLiteral("DejaVuSansMono-Bold")), locked);

    // Emptied, or out of reach inside a folder that cannot be searched: still there.
    QFile(damaged).resize(0);
    // Write permission alone leaves out the execute bit that searching a folder needs. Looking up
    // the file inside then fails with a permission error, which is different from the file not
    // existing.
    ASSERT_TRUE(QFile::setPermissions(folder.filePath(QStringLiteral("Locked")), QFileDevice::WriteOwner));
    EXPECT_EQ(registry.file(QStringLiteral("DejaVuSansMono")), damaged);
    EXPECT_EQ(registry.file(QStringLiteral("DejaVuSansMono-Bold")), locked);
    EXPECT_TRUE(registry.availableNames().contains(QStringLiteral("DejaVuSansMono-Bold")));
    // Access is given back so that the temporary folder can remove its contents when it goes out
    // of scope.
    QFile::setPermissions(folder.filePath(QStringLiteral("Locked")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace
