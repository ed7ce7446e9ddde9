/*
 * Picks, creates and remembers the media folder of a project. projectFolder() takes the caller's
 * base, the remembered path or the default parent, in that order, and makes the directory on disk.
 * Only then does it record the path under the project's key, so a failed creation leaves the
 * earlier setting untouched.
 */
#include "import/MediaImportPanel.h"

#include "import/FileSystemFailure.h"
#include "import/MediaImportPreferences.h"

#include "base/TextGraphemes.h"
#include "base/UserDefaults.h"

#include <QDir>
#include <QFile>

#include <unicode/uchar.h>

#include <filesystem>
#include <system_error>

namespace MediaImportPanel {

namespace {

bool keptInFolderName(char32_t character)
{
    if (character == U' ' || character == U'-' || character == U'_')
        return true;
    // Marks count as well, so a letter written as base plus combining accent keeps its accent;
    // slashes and dots are in none of these categories and drop out.
    return (U_GET_GC_MASK(UChar32(character)) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

} // namespace

QString projectFolderKey(const QString& projectId)
{
    return QStringLiteral("vellumtide.project-folder.") + projectId;
}

QString projectFolderName(const QString& projectId, const QString& projectName)
{
    QString kept;
    // Walks code points, not UTF-16 units, so a letter stored as a surrogate pair is tested and
    // kept whole.
    for (const char32_t character : projectName.toUcs4()) {
        if (keptInFolderName(character))
            kept += QString::fromUcs4(&character, 1);
    }
    kept = TextGraphemes::prefix(kept.trimmed(), 60);
    if (kept.isEmpty())
        kept = QStringLiteral("Project");
    // "A/B: Cut" with id 1234567890 gives "AB Cut-12345678".
    return kept + QLatin1Char('-') + projectId.left(8);
}

QUrl projectFolder(const QString& projectId, const QString& projectName, const std::optional<QUrl>& base)
{
    UserDefaults& defaults = UserDefaults::standard();
    const QString key = projectFolderKey(projectId);
    QString path;
    if (!base) {
        const QVariant remembered = defaults.value(key);
        // A remembered value of another type counts as nothing remembered.
        if (remembered.typeId() == QMetaType::QString && !remembered.toString().isEmpty())
            path = remembered.toString();
    }
    if (path.isEmpty()) {
        const QString parent = (base ? *base : MediaImportPreferences::defaultMacFolder()).toLocalFile();
        path = QDir(parent).filePath(projectFolderName(projectId, projectName));
    }
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(path).toStdString()), error);
    if (error)
        throwFileSystemFailure(path, "created", error.value());
    defaults.setValue(key, path);
    return QUrl::fromLocalFile(path);
}

} // namespace MediaImportPanel
