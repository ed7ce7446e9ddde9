/*
 * Opens an account's two stores on paths inside one folder named by its UUID, so accounts do not
 * share files.
 */
#include "ArtistLibrary.h"

#include "library/CreationStore.h"
#include "planner/ContentStore.h"

#include "base/AppPaths.h"
#include "base/StoredJson.h"

#include <QDir>

ArtistLibrary::ArtistLibrary(const QUuid& userID, QObject* parent)
    : QObject(parent)
    , m_userID(userID)
{
    const QString account = folder(userID);
    m_content = std::make_unique<ContentStore>(QUrl::fromLocalFile(account + QString::fromLatin1(planFileName)));
    m_creations = std::make_unique<CreationStore>(QUrl::fromLocalFile(account + QString::fromLatin1(creationsFolderName)));
}

// Defined here because the unique_ptr members need the complete store types to delete them.
ArtistLibrary::~ArtistLibrary() = default;

QString ArtistLibrary::folder(const QUuid& userID)
{
    // The constructor appends file names directly, hence the closing slash.
    return QDir(AppPaths::applicationSupport())
               .filePath(QStringLiteral("com.vellumtide.manager.artist/Accounts/") + StoredJson::uuidText(userID))
        + QLatin1Char('/');
}
