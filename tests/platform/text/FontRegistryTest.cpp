#include "platform/text/FontRegistry.h"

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

QString bundled(const QString& name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/vellumtide/CreatorFonts/") + name);
}

// The family and style a font really draws in.
std::pair<QString, QString> drawnFace(const std::optional<QFont>& font)
{
    if (!font)
        return {};
    const QRawFont raw = QRawFont::fromFont(*font);
    return {raw.familyName(), raw.styleName()};
}

TEST(FontRegistryTest, PostScriptNamesComeFromRegularFontFilesOnly)
{
    QTemporaryDir folder;
    const auto file = [&](const QString& name, const QByteArray& bytes) {
        QFile out(folder.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return out.fileName();
    };
    const QString pipe = folder.filePath(QStringLiteral("Pipe.ttf"));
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
    EXPECT_EQ(drawnFace(registry.font(QStringLiteral("DejaVuSans"))),
              std::make_pair(QStringLiteral("DejaVu Sans"), QStringLiteral("Book")));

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
    EXPECT_EQ(registry.file(QStringLiteral("Georgia-Bold")), gelasio);
    EXPECT_EQ(drawnFace(registry.font(QStringLiteral("Georgia-Bold"))),
              std::make_pair(QStringLiteral("Gelasio"), QStringLiteral("Bold")));

    // A registered copy of an installed face answers with its own file.
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("Copy.ttf"));
    ASSERT_TRUE(QFile::copy(dejaVu + QStringLiteral("/DejaVuSansMono.ttf"), copy));
    registry.registerFile(copy);
    EXPECT_EQ(registry.file(QStringLiteral("DejaVuSansMono")), copy);

    // Files without a face change nothing.
    registry.registerFile(folder.filePath(QStringLiteral("Missing.ttf")));
    EXPECT_EQ(registry.file(QStringLiteral("Missing")), std::nullopt);
}

} // namespace
