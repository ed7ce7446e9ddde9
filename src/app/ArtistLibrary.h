#pragma once

#include <QObject>
#include <QString>
#include <QUuid>

#include <memory>

class ContentStore;
class CreationStore;

// The local stores of one signed-in account, opened from the account's own folder in the
// application data folder. The stores live exactly as long as the library; it makes no folder
// or file itself.
class ArtistLibrary : public QObject {
    Q_OBJECT

public:
    explicit ArtistLibrary(const QUuid& userID, QObject* parent = nullptr);
    ~ArtistLibrary() override;

    const QUuid& userID() const { return m_userID; }
    ContentStore& content() const { return *m_content; }
    CreationStore& creations() const { return *m_creations; }

    // "com.vellumtide.manager.artist/Accounts/<UPPER-UUID>/" in the application data folder.
    static QString folder(const QUuid& userID);

    static constexpr const char* planFileName = "content-plan-v1.json";
    static constexpr const char* creationsFolderName = "Creations";

private:
    QUuid m_userID;
    std::unique_ptr<ContentStore> m_content;
    std::unique_ptr<CreationStore> m_creations;
};
