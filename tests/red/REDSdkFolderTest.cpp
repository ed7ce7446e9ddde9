/*
 * Checks which folder the SDK is loaded from: the absolute path of an existing directory wins, and
 * other values lead to the RED folder below the resources. The first test hands values straight to
 * choose; the second sets the environment variable that libraryDirectory reads.
 */
#include "red/REDSdkFolder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(REDSdkFolderTest, TheVariableIsUsedOnlyForAnAbsoluteFolder)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("file");
    QFile(file).open(QIODevice::WriteOnly);
    const QString resources = QStringLiteral("/opt/vellumtide/share/vellumtide");
    const QString fallback = QStringLiteral("/opt/vellumtide/share/vellumtide/RED");

    // "./" exists but is relative, and `file` is absolute but no directory, so both fall back. The
    // last row shows that an accepted path is returned cleaned.
    const std::pair<std::optional<QString>, QString> cases[] = {
        {std::nullopt, fallback},
        {QString(), fallback},
        {QStringLiteral("sdk"), fallback},
        {QStringLiteral("./"), fallback},
        {QStringLiteral("/no/such/folder"), fallback},
        {file, fallback},
        {folder.path(), folder.path()},
        {folder.path() + QStringLiteral("/./"), folder.path()},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value.value_or(QStringLiteral("(unset)")).toStdString());
        EXPECT_EQ(REDSdkFolder::choose(value, resources), expected);
    }
}

TEST(REDSdkFolderTest, TheDefaultIsTheRedFolderOfTheInstalledResources)
{
    // The environment belongs to the whole process, so the variable is cleared before the first
    // call and again at the end.
    qunsetenv("VELLUMTIDE_RED_SDK_PATH");
    EXPECT_TRUE(REDSdkFolder::libraryDirectory().endsWith(QStringLiteral("/share/vellumtide/RED")));
    QTemporaryDir folder;
    qputenv("VELLUMTIDE_RED_SDK_PATH", QFile::encodeName(folder.path()));
    EXPECT_EQ(REDSdkFolder::libraryDirectory(), folder.path());
    qunsetenv("VELLUMTIDE_RED_SDK_PATH");
}

} // namespace
